#!/usr/bin/env python3
"""Writes the seed corpus of the HTML fuzz harness: every distinct HTML text of the shipped
content (content-src/) and the fixtures of the HTML tests, one file each.
Usage: seed_corpus.py <corpus folder>"""
import hashlib
import json
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parents[2]
out = pathlib.Path(sys.argv[1])
out.mkdir(parents=True, exist_ok=True)
texts = set()


def walk(value):
    if isinstance(value, str):
        if '<' in value:
            texts.add(value)
    elif isinstance(value, list):
        for item in value:
            walk(item)
    elif isinstance(value, dict):
        for item in value.values():
            walk(item)


for path in sorted((root / 'content-src').rglob('*.json')):
    walk(json.loads(path.read_text(encoding='utf-8')))

# Fixtures: the string literals of the HTML tests that hold markup.
literal = re.compile(r'"((?:[^"\\]|\\.)*<(?:[^"\\]|\\.)*)"')
for path in sorted((root / 'tests/content/html').glob('test_*.cpp')):
    for match in literal.finditer(path.read_text(encoding='utf-8')):
        texts.add(bytes(match.group(1), 'utf-8').decode('unicode_escape').encode('latin-1').decode('utf-8', 'replace'))

for text in texts:
    data = text.encode('utf-8')
    (out / hashlib.sha1(data).hexdigest()).write_bytes(data)
print(f'{len(texts)} seeds in {out}')
