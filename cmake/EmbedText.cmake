# Text files (shader sources) built into the program, so that it needs no files at run time.
#
#   tl_embed_text(TARGET <target> HEADER <name> NAMESPACE <ns> FILES <file>...)
#
# makes <name>.h (on the target's include path) declaring, for each file, the string
# `ns::<Name>`, where <Name> is the file name with each dot-separated part capitalised
# ("Mesh.frag" becomes MeshFrag),
# and a source holding the files' text, regenerated whenever a file changes.

set(TL_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedTextWrite.cmake)

function(tl_embed_text)
  cmake_parse_arguments(ARG "" "TARGET;HEADER;NAMESPACE" "FILES" ${ARGN})
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(header ${out}/${ARG_HEADER}.h)
  set(source ${out}/${ARG_HEADER}.cpp)
  set(files)
  foreach(f ${ARG_FILES})
    get_filename_component(abs ${f} ABSOLUTE)
    list(APPEND files ${abs})
  endforeach()
  add_custom_command(
    OUTPUT ${header} ${source}
    COMMAND ${CMAKE_COMMAND} -DHEADER=${header} -DSOURCE=${source} -DNAMESPACE=${ARG_NAMESPACE}
            "-DFILES=${files}" -P ${TL_EMBED_SCRIPT}
    DEPENDS ${files} ${TL_EMBED_SCRIPT}
    COMMENT "Embedding ${ARG_HEADER}"
    VERBATIM)
  target_sources(${ARG_TARGET} PRIVATE ${header} ${source})
  target_include_directories(${ARG_TARGET} PRIVATE ${out})
endfunction()
