#!/usr/bin/env python3
"""Checks the commands that README.md and docs/*.md show against the repository.

Every command in a shell block (```sh) and every inline `command` that starts
with one of the project's own programs is read, and what it names must exist:
  - scripts/NAME: the script, executable, and every --option it is given in its
    own text (a script reads its options by name);
  - cmake --preset / --workflow --preset / --build --preset, ctest --preset: the
    preset, of that kind, in CMakePresets.json; cmake -DNAME=...: an option or
    cache variable the CMake files set;
  - a tool of the simulator (vestaro-sim, vestaro-preview, vestaro-gesture,
    vestaro-check-game): every --option in its --help (the tools come from the
    build folder given); a path build/FOLDER/.../NAME: a preset that builds in
    build/FOLDER, and a target NAME in the CMake files;
  - NAME=value for a VESTARO_ variable: a variable the sources read.
Words in capitals (FILE, DIR, N) and <placeholders> stand for what the reader
fills in and are not checked. Every relative link of the pages, too, must lead
to a file of the repository, and its #anchor to a heading of that page.

    scripts/check-doc-commands.py BUILD_DIR

Prints one line per problem (FILE:LINE: COMMAND: what is missing) and exits 1
when there is one; 0 and a count otherwise; 2 for a bad argument.
"""
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TOOLS = ("vestaro-sim", "vestaro-preview", "vestaro-gesture", "vestaro-check-game")
PRESET_KINDS = {"configure": "configurePresets", "build": "buildPresets",
                "test": "testPresets", "workflow": "workflowPresets"}


def placeholder(word):
    return word.isupper() or "<" in word or word.startswith("$") or word in ("...", "…")


def documents():
    yield os.path.join(ROOT, "README.md")
    docs = os.path.join(ROOT, "docs")
    for name in sorted(os.listdir(docs)):
        if name.endswith(".md"):
            yield os.path.join(docs, name)


def commands(path):
    """(line number, command text) of each command the page shows."""
    with open(path, encoding="utf-8") as page:
        lines = page.read().split("\n")
    in_block, shell = False, False
    for number, line in enumerate(lines, 1):
        fence = re.match(r"^\s*```(\w*)", line)
        if fence:
            in_block, shell = (not in_block), fence.group(1) in ("sh", "bash", "shell")
            continue
        if in_block:
            if shell and line.strip():
                yield number, line
            continue
        # An inline span is a command when it has arguments, or names a script.
        for span in re.findall(r"`([^`]+)`", line):
            if " " in span.strip() or re.match(r"^scripts/[\w.-]+$", span):
                yield number, span


def presets():
    with open(os.path.join(ROOT, "CMakePresets.json"), encoding="utf-8") as f:
        data = json.load(f)
    return {kind: {p["name"] for p in data.get(key, [])} for kind, key in PRESET_KINDS.items()}


def build_folders():
    """The folders under build/ that the configure presets build in."""
    with open(os.path.join(ROOT, "CMakePresets.json"), encoding="utf-8") as f:
        configure = {p["name"]: p for p in json.load(f)["configurePresets"]}

    def binary_dir(preset):
        if "binaryDir" in preset:
            return preset["binaryDir"]
        parents = preset.get("inherits", [])
        for parent in [parents] if isinstance(parents, str) else parents:
            found = binary_dir(configure[parent])
            if found:
                return found
        return None

    folders = set()
    for name, preset in configure.items():
        if not preset.get("hidden"):
            folder = binary_dir(preset).replace("${sourceDir}/", "").replace("${presetName}", name)
            folders.add(folder)
    return folders


def repository_texts(wanted):
    """(name, text) of each file of the repository whose name `wanted` accepts: the
    files git tracks, or outside a checkout every file but the builds' output."""
    listed = subprocess.run(["git", "-C", ROOT, "ls-files"], capture_output=True, text=True)
    if listed.returncode == 0:
        paths = listed.stdout.split("\n")
    else:
        paths = [os.path.relpath(os.path.join(folder, name), ROOT)
                 for folder, _, files in os.walk(ROOT) for name in files]
        paths = [p for p in paths if not p.startswith(("build/", "out/", "dist/", ".git/"))]
    for path in paths:
        if path and wanted(os.path.basename(path)):
            try:
                with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                    yield path, f.read()
            except (OSError, UnicodeDecodeError):
                pass


def cmake_targets():
    """Every target the CMake files make, by name and by output name."""
    names = set()
    for _, text in repository_texts(lambda name: name == "CMakeLists.txt"):
        names.update(re.findall(r"add_(?:executable|library)\(\s*([\w.+-]+)", text))
        names.update(re.findall(r"OUTPUT_NAME\s+([\w.+-]+)", text))
    return names


def cmake_variables():
    names = set()
    for _, text in repository_texts(
            lambda name: name == "CMakeLists.txt" or name.endswith(".cmake")):
        names.update(re.findall(r"option\(\s*(\w+)", text))
        names.update(re.findall(r"set\(\s*(\w+)[^)]*CACHE", text))
    return names


def source_text():
    endings = (".cpp", ".h", ".sh", ".txt", ".cmake", ".json", ".py")
    return "\n".join(text for _, text in repository_texts(lambda name: name.endswith(endings)))


class Checker:
    def __init__(self, build):
        self.build = build
        self.presets = presets()
        self.variables = cmake_variables()
        self.sources = source_text()
        self.helps = {}
        self.targets = cmake_targets()
        self.folders = build_folders()

    def tool_help(self, tool):
        if tool not in self.helps:
            found = None
            for folder, _, files in os.walk(self.build):
                if tool in files:
                    found = os.path.join(folder, tool)
                    break
            if found is None:
                self.helps[tool] = None
            else:
                run = subprocess.run([found, "--help"], capture_output=True, text=True)
                self.helps[tool] = run.stdout + run.stderr
        return self.helps[tool]

    def check(self, words):
        """What the command names that does not exist, as a list of texts."""
        problems = []
        while words and re.match(r"^[A-Z_][A-Z0-9_]*=", words[0]):
            name = words.pop(0).split("=")[0]
            if name.startswith("VESTARO_") and name not in self.sources:
                problems.append(f"no variable {name} in the sources")
        if not words:
            return problems
        program, rest = words[0], words[1:]
        parts = program.split("/")
        if program.startswith("build/") and not any(placeholder(p) for p in parts):
            if "/".join(parts[:2]) not in self.folders:
                problems.append(f"no preset builds in {'/'.join(parts[:2])}")
            if parts[-1] not in self.targets:
                problems.append(f"no target {parts[-1]} in the CMake files")
        if program.startswith("scripts/"):
            problems += self.check_script(program, rest)
        elif program in ("cmake", "ctest"):
            problems += self.check_cmake(program, rest)
        elif parts[-1] in TOOLS:
            problems += self.check_tool(parts[-1], rest)
        return problems

    def check_script(self, program, rest):
        path = os.path.join(ROOT, program)
        if not os.path.isfile(path):
            return [f"no script {program}"]
        if not os.access(path, os.X_OK):
            return [f"{program} is not executable"]
        with open(path, encoding="utf-8") as f:
            text = f.read()
        problems = []
        for word in rest:
            option = word.split("=")[0]
            if option.startswith("--") and not placeholder(option) and option not in text:
                problems.append(f"{program} takes no {option}")
        return problems

    def check_cmake(self, program, rest):
        problems = []
        kind = "test" if program == "ctest" else "configure"
        if "--workflow" in rest:
            kind = "workflow"
        elif "--build" in rest:
            kind = "build"
        for i, word in enumerate(rest):
            if word == "--preset" and i + 1 < len(rest):
                name = rest[i + 1]
                if not placeholder(name) and name not in self.presets[kind]:
                    problems.append(f"no {kind} preset {name}")
            define = re.match(r"^-D([A-Za-z_]\w*)", word)
            if define and define.group(1).startswith("VESTARO_") and \
                    define.group(1) not in self.variables:
                problems.append(f"no CMake option {define.group(1)}")
        return problems

    def check_tool(self, tool, rest):
        text = self.tool_help(tool)
        if text is None:
            return [f"no {tool} in {self.build}"]
        problems = []
        for word in rest:
            if word.startswith("--") and not placeholder(word) and word not in text:
                problems.append(f"{tool} --help lists no {word}")
        return problems


def slug(heading):
    """The anchor a heading gets: lower case, punctuation dropped, spaces as '-'."""
    text = re.sub(r"`|\*", "", heading.strip().lower())
    text = re.sub(r"[^\w\- ]", "", text)
    return text.replace(" ", "-")


def anchors(path):
    with open(path, encoding="utf-8") as page:
        text = re.sub(r"```.*?```", "", page.read(), flags=re.S)
    found = set()
    for heading in re.findall(r"^#+ (.+)$", text, re.M):
        name = slug(heading)
        number = 1
        while name in found:  # a repeated heading gets -1, -2, ...
            name = f"{slug(heading)}-{number}"
            number += 1
        found.add(name)
    return found


def link_problems(path):
    with open(path, encoding="utf-8") as page:
        # Code blocks left out, their lines kept so that the numbers stay right.
        text = re.sub(r"```.*?```", lambda m: "\n" * m.group(0).count("\n"), page.read(),
                      flags=re.S)
    for number, line in enumerate(text.split("\n"), 1):
        for target in re.findall(r"\]\(([^)\s]+)\)", line):
            if re.match(r"^[a-z]+:", target):
                continue  # a web address
            file, _, anchor = target.partition("#")
            linked = os.path.normpath(os.path.join(os.path.dirname(path), file)) if file else path
            if not os.path.exists(linked):
                yield number, f"link {target}: no file {os.path.relpath(linked, ROOT)}"
            elif anchor and linked.endswith(".md") and anchor not in anchors(linked):
                yield number, f"link {target}: no heading #{anchor} in {os.path.relpath(linked, ROOT)}"


def split_commands(text):
    """The simple commands of a line: pipes, && and ; cut it; a # starts a comment."""
    try:
        words = shlex.split(text, comments=True)
    except ValueError:
        return []
    parts, current = [], []
    for word in words:
        if word in ("|", "&&", "||", ";"):
            parts.append(current)
            current = []
        else:
            current.append(word)
    parts.append(current)
    return [p for p in parts if p]


def main():
    if len(sys.argv) != 2 or not os.path.isdir(sys.argv[1]):
        print("usage: scripts/check-doc-commands.py BUILD_DIR (a configured build folder)",
              file=sys.stderr)
        return 2
    checker = Checker(os.path.abspath(sys.argv[1]))
    count, failures = 0, 0
    for path in documents():
        shown = os.path.relpath(path, ROOT)
        for number, text in commands(path):
            for words in split_commands(text):
                if words[0] in ("export", "sudo"):
                    words = words[1:]
                if not words:
                    continue
                problems = checker.check(list(words))
                known = (words[0].startswith(("scripts/", "build/")) or
                         words[0] in ("cmake", "ctest") or os.path.basename(words[0]) in TOOLS)
                count += 1 if known else 0
                for problem in problems:
                    failures += 1
                    print(f"{shown}:{number}: {' '.join(words)}: {problem}")
        for number, problem in link_problems(path):
            failures += 1
            print(f"{shown}:{number}: {problem}")
    if failures:
        return 1
    print(f"{count} commands in README.md and docs/ name only what exists, and every link leads "
          "somewhere")
    return 0


if __name__ == "__main__":
    sys.exit(main())
