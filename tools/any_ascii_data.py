"""Reads any-ascii's transliterations (ISC licence) from the copy npm installs beside this file.

`npm ci --prefix tools` installs the version tools/package-lock.json pins; its block.js holds one
string per block of 256 code points, the spellings separated by tabs.
"""

import os
import re
import sys

BLOCKS_PATH = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                           "node_modules", "any-ascii", "block.js")

BLOCK = re.compile(r'case (\d+):return"((?:[^"\\]|\\.)*)"', re.DOTALL)
ESCAPE = re.compile(r"\\(x[0-9a-fA-F]{2}|u[0-9a-fA-F]{4}|.)", re.DOTALL)
SIMPLE_ESCAPES = {"t": "\t", "n": "\n", "r": "\r", "0": "\0"}


def unescape(literal):
    def replace(match):
        code = match.group(1)
        if code[0] in "xu" and len(code) > 1:
            return chr(int(code[1:], 16))
        return SIMPLE_ESCAPES.get(code, code)
    return ESCAPE.sub(replace, literal)


def read_any_ascii():
    """{code point: spelling} of every code point any-ascii spells, an empty spelling included."""
    try:
        with open(BLOCKS_PATH, encoding="utf-8") as source:
            text = source.read()
    except FileNotFoundError:
        sys.exit(f"{BLOCKS_PATH} is missing: run `npm ci --prefix tools`")
    spellings = {}
    for match in BLOCK.finditer(text):
        block = int(match.group(1))
        for low, spelling in enumerate(unescape(match.group(2)).split("\t")):
            spellings[(block << 8) | low] = spelling
    if not spellings:
        sys.exit(f"{BLOCKS_PATH} holds no blocks this reader knows")
    return spellings
