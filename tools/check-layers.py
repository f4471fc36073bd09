#!/usr/bin/env python3
"""Checks that the source tree keeps its layers.

Three rules, over every C++ file of the product's folders and of the engine's own tests
(the game's tests and bench/ may use any layer):

  1. No file includes a layer it may not use. The layers, lowest first, and what each may
     include (besides itself) are written down in ALLOWED below; anything not listed there,
     an upward include among them, is a finding. The engine's own tests (tests/Core,
     tests/Tween ... one folder per engine module) may use the engine and the shared fixtures
     of tests/Support, nothing of the game.
  2. The engine (Platform/) names nothing of the game: not its name, and no nut, screw,
     level, board, coin or autoplay word in its code or comments. Words are read as the parts of identifiers
     (MeshKind::Nut, levelsDir, SCREW_HEIGHT) so "keyboard" or "minute" are not the game;
     the few generic uses (a log line's level) are in ALLOWED_WORDS, each with its reason.
     An allow-list entry that no longer matches anything is a finding too, so the list stays
     short and true.
  3. The engine's own tests link only the engine's libraries: their CMakeLists.txt names no
     library of the game's layers (GAME_LIBRARIES).

Usage: tools/check-layers.py [ROOT]   (ROOT: the source tree, default the one holding this
script). Prints one line per finding, "<file>:<line>: <what>", and exits 1 when there is any,
0 when there is none.
"""

import fnmatch
import os
import re
import sys

ENGINE = [
    "Platform/Core", "Platform/Tasks", "Platform/Events", "Platform/Tween", "Platform/Input", "Platform/UI",
    "Platform/Store", "Platform/Render", "Platform/Audio", "Platform/Services", "Platform/App",
]

# Each layer and the layers it may include. The engine's modules first, then the game's
# layers in the order CMakeLists.txt adds them.
ALLOWED = {
    "Platform/Core": [],
    "Platform/Events": ["Platform/Core"],  # the raise observer is the run's
    "Platform/Tasks": ["Platform/Core"],
    "Platform/Input": ["Platform/Core"],
    # The interface registers its rectangles and groups as tween targets, and paints itself
    # onto the renderer's draw list of quads and glyphs.
    "Platform/UI": ["Platform/Core", "Platform/Events", "Platform/Input", "Platform/Tween", "Platform/Render"],
    "Platform/Tween": ["Platform/Core", "Platform/Tasks"],
    "Platform/Store": ["Platform/Core"],
    # The backends draw what they are given, and know nothing of the interface's widgets.
    "Platform/Render": ["Platform/Core", "Platform/Input"],
    "Platform/Audio": ["Platform/Core"],
    "Platform/Services": ["Platform/Core"],
    "Platform/App": ENGINE,  # the frame loop and the drivers run every module
    # The level library works on its own plain boards; the game's side converts its records.
    "Levels": ["Platform/Core"],
    "Scripts": ENGINE + ["Levels"],
    "Scenes": ENGINE + ["Levels", "Scripts"],
    "Runner": ENGINE + ["Levels", "Scripts", "Scenes"],
    "Program": ENGINE + ["Levels", "Scripts", "Scenes", "Runner"],
    # The level tool: the library, and the scenes for its capture; never the runner.
    "tools/levels": ENGINE + ["Levels", "Scripts", "Scenes"],
    # The page's icons: the game's meshes and materials, drawn offscreen.
    "tools/icons": ENGINE + ["Levels", "Scripts", "Scenes"],
    # The build's tool: the font's baker and the level records; nothing of the game's scenes.
    "tools/bake": ENGINE + ["Levels", "Scripts"],
    # The fixtures every test may use (a log that records lines, a journal).
    "tests/Support": ENGINE,
}
# The engine's own tests, one folder per module: the engine and the shared fixtures alone.
ENGINE_TESTS = ["tests/" + module.split("/")[1] for module in ENGINE]
ALLOWED.update({folder: ENGINE + ["tests/Support"] for folder in ENGINE_TESTS})

# The libraries of the layers above the engine, which the engine's tests may not link.
GAME_LIBRARIES = re.compile(r"\btl_(scripts|scenes|runner|levels|levelrecords|levelboards|levelcapture)\b")

CHECKED_FOLDERS = ["Platform", "Scripts", "Levels", "Scenes", "Runner", "Program", "tools", "tests"]
# The layer check's own planted tree, checked only when it is the root.
SKIPPED = ["tests/Layers/fixture"]
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".inl", ".glsl", ".vert", ".frag")

GAME_WORDS = {"threadlock", "nut", "nuts", "screw", "screws", "level", "levels", "board", "boards",
              "coin", "coins"}

# (files, word, why it is not the game). Keep it short: rewrite a comment rather than list it.
ALLOWED_WORDS = [
    ("Platform/Core/Log.*", "level", "a log line's level (Info, Error)"),
    ("Platform/App/TraceRecorder.cpp", "level", "the log line's level as the trace writes it"),
    # Changing it would make every store already on a player's device unreadable.
    ("Platform/Store/StoreFormat.*", "threadlock", "the store file's first word, which its readers check"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def layer_of(path):
    """The layer a tree-relative path belongs to, or None when it is not the product's."""
    for layer in sorted(ALLOWED, key=len, reverse=True):
        if path == layer or path.startswith(layer + "/"):
            return layer
    if path.startswith(("tests/", "bench/")):
        return path.split("/")[0]
    return None


def resolve(root, including, target):
    """The tree-relative path an include names: from the root, else beside the including file."""
    if layer_of(target) is not None or os.path.exists(os.path.join(root, target)):
        return target
    beside = os.path.normpath(os.path.join(os.path.dirname(including), target))
    if not beside.startswith("..") and os.path.exists(os.path.join(root, beside)):
        return beside
    return None  # a system or third-party header


def words_of(line):
    """The parts of the identifiers and words on a line, lower case."""
    for token in re.findall(r"[A-Za-z]+", line):
        for part in re.findall(r"[A-Z]+(?![a-z])|[A-Z]?[a-z]+", token):
            yield part.lower(), token
        if "autoplay" in token.lower():
            yield "autoplay", token


def source_files(root, endings=SOURCE_ENDINGS):
    for folder in CHECKED_FOLDERS:
        for directory, subfolders, names in os.walk(os.path.join(root, folder)):
            here = os.path.relpath(directory, root).replace(os.sep, "/")
            subfolders[:] = [d for d in subfolders if f"{here}/{d}" not in SKIPPED]
            for name in sorted(names):
                if name.endswith(endings):
                    yield os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")


def check(root):
    findings = []
    used_allowances = set()
    for path in sorted(source_files(root)):
        layer = layer_of(path)
        if layer not in ALLOWED:
            continue  # tools' scripts, the game's tests and anything outside the layers
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if m:
                target = resolve(root, path, m.group(1))
                other = layer_of(target) if target else None
                if other is not None and other != layer and other not in ALLOWED[layer]:
                    findings.append(f'{path}:{number}: includes "{m.group(1)}": {layer} may not use {other}')
            if not path.startswith("Platform/"):
                continue
            for word, token in words_of(line):
                if word not in GAME_WORDS and word != "autoplay":
                    continue
                allowance = next((i for i, (files, allowed, _) in enumerate(ALLOWED_WORDS)
                                  if allowed == word.rstrip("s") and fnmatch.fnmatchcase(path, files)), None)
                if allowance is not None:
                    used_allowances.add(allowance)
                    continue
                findings.append(f"{path}:{number}: the engine names the game: '{token}'")
                break  # one finding a line is enough to find it
    for path in sorted(source_files(root, ("CMakeLists.txt",))):
        if os.path.dirname(path) not in ENGINE_TESTS:
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f.read().splitlines(), 1):
                m = GAME_LIBRARIES.search(line.split("#")[0])
                if m:
                    findings.append(f"{path}:{number}: links {m.group(0)}: the engine's tests link only the engine's libraries")
    for i, (files, word, why) in enumerate(ALLOWED_WORDS):
        if i not in used_allowances and any(fnmatch.fnmatchcase(p, files) for p in source_files(root)):
            findings.append(f"tools/check-layers.py: allow-list entry ({files}, {word}) matches nothing; remove it")
    return findings


def main(argv):
    if len(argv) > 2:
        print("usage: tools/check-layers.py [ROOT]", file=sys.stderr)
        return 2
    root = argv[1] if len(argv) == 2 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    if not os.path.isdir(os.path.join(root, "Platform")):
        print(f"check-layers: {root}: no Platform/ folder here", file=sys.stderr)
        return 2
    findings = check(root)
    for finding in findings:
        print(finding)
    print(f"check-layers: {len(findings)} finding(s)" if findings else "check-layers: the layers hold")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
