# The browser build (emscripten). Its sysroot holds none of the Debian packages the engine
# uses, so the header-only ones come from the host's /usr/include through a folder of links:
# never the whole of /usr/include, whose libc headers would shadow emscripten's own.
set(TL_WEB_DEPS ${CMAKE_BINARY_DIR}/web-deps/include)
file(MAKE_DIRECTORY ${TL_WEB_DEPS})
foreach(dir nlohmann fmt glm stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "web build: /usr/include/${dir} is missing (bash tools/setup.sh installs it)")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${TL_WEB_DEPS}/${dir} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${TL_WEB_DEPS})
# <coroutine> for a libc++ that has only <experimental/coroutine>.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# The C++20 library pieces that libc++ lacks (cmake/web/include/tl_web_compat.h).
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/include/tl_web_compat.h")
# C++20 coroutines hand over with a guaranteed tail call (await_suspend returning a handle);
# WebAssembly has them as its tail-call feature (Chrome 112, Firefox 121, Safari 18.2).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
# Only those: clang 14 turns an ordinary call in tail position into a tail call even when it
# passes a struct by value, whose copy lives in the caller's stack frame that the tail call
# has already given back, so the callee reads it overwritten (a Vector3 passed on arrives with
# its x clobbered). The coroutines' hand-overs are required tail calls and stay tail calls.
add_compile_options(-fno-optimize-sibling-calls)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
add_library(glm::glm INTERFACE IMPORTED GLOBAL)
add_library(fmt::fmt INTERFACE IMPORTED GLOBAL)
# Debian's libfmt is a host library; its header-only form needs nothing linked.
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
# No -pthread (Platform/Core/Threads.h says why): nothing to link for threads.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# WebGL 2 is emscripten's GL ES 3; the link options of the page ask for it.
add_library(PkgConfig::GLESV2 INTERFACE IMPORTED GLOBAL)
