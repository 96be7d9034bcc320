#!/usr/bin/env python3
"""Checks the house by layers: every folder of program/ and platform/
includes headers only of its own folder and of the folders before it (in
the order of add_subdirectory in the tree's CMakeLists.txt), program/ may
use platform/ but not the other way round, and no folder holds more than
40 source files. Prints each breach and exits 1."""
import os
import re
import sys

MAX_SOURCES = 40
root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), ".."))


def folders_in_order(tree):
    text = open(os.path.join(root, tree, "CMakeLists.txt"), encoding="utf-8").read()
    listed = re.search(r"foreach\(folder ([^)]*)\)", text)
    names = listed.group(1).split() if listed else re.findall(r"add_subdirectory\((\w+)\)", text)
    return [(tree, name) for name in names]


layers = folders_in_order("platform") + folders_in_order("program")
rank = {layer: index for index, layer in enumerate(layers)}
home = {}  # header name -> layer
sources = {}  # layer -> its .h and .cpp files
for layer in layers:
    folder = os.path.join(root, *layer)
    files = sorted(f for f in os.listdir(folder) if f.endswith((".h", ".cpp")))
    sources[layer] = files
    for f in files:
        if f.endswith(".h"):
            home[f] = layer

breaches = []
for layer in layers:
    where = "/".join(layer)
    if len(sources[layer]) > MAX_SOURCES:
        breaches.append(f"{where} holds {len(sources[layer])} source files, more than {MAX_SOURCES}")
    for f in sources[layer]:
        text = open(os.path.join(root, *layer, f), encoding="latin-1").read()
        for included in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
            target = home.get(os.path.basename(included))
            if target and rank[target] > rank[layer]:
                breaches.append(f"{where}/{f} includes {included} of {'/'.join(target)}, "
                                "a folder after its own")
for tree in ("program", "platform"):
    loose = [f for f in os.listdir(os.path.join(root, tree)) if f.endswith((".h", ".cpp"))]
    breaches += [f"{tree}/{f} lies in no folder" for f in loose]

for breach in breaches:
    print(breach)
print(f"{len(layers)} folders checked, {len(breaches)} breaches")
sys.exit(1 if breaches else 0)
