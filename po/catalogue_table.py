#!/usr/bin/env python3
"""The catalogues of po/ as a C++ table for the Windows build of tarvilon-cli,
which has no gettext: catalogue_table.py OUTPUT.cpp LANGUAGE.po...

Each .po becomes one catalogue, named by its file ("ru"), of its translated
texts sorted by the English text's bytes, for a binary search
(cli/report/win32/translate.cpp). A fuzzy or untranslated text is left out,
as gettext leaves it: the program then says it in English. Every text is
written with octal escapes beyond ASCII, so that the table's bytes are the
.po's UTF-8 whatever the compiler takes a source file's characters for.
"""
import os
import sys


def unquote(literal):
    """A PO string literal's bytes: its escapes as C has them."""
    assert literal.startswith('"') and literal.endswith('"'), literal
    body = literal[1:-1]
    out = bytearray()
    escapes = {'n': b'\n', 't': b'\t', 'r': b'\r', '"': b'"', '\\': b'\\', 'a': b'\a', 'b': b'\b',
               'f': b'\f', 'v': b'\v'}
    i = 0
    while i < len(body):
        c = body[i]
        if c == '\\':
            out += escapes[body[i + 1]]
            i += 2
        else:
            out += c.encode('utf-8')
            i += 1
    return bytes(out)


def entries(path):
    """The (msgid, msgstr) of the translated, not fuzzy, entries of a .po."""
    found = []
    current = {}
    field = None
    fuzzy = False

    def finish():
        nonlocal current, fuzzy
        if 'msgid' in current and current['msgid'] and current.get('msgstr') and not fuzzy:
            found.append((current['msgid'], current['msgstr']))
        current = {}
        fuzzy = False

    with open(path, encoding='utf-8') as po:
        for line in po:
            line = line.strip()
            if not line:
                finish()
                field = None
            elif line.startswith('#,'):
                fuzzy = fuzzy or 'fuzzy' in line[2:].replace(',', ' ').split()
            elif line.startswith('#'):
                continue  # comments; "#~" obsolete entries too
            elif line.startswith('msgctxt') or line.startswith('msgid_plural') or line.startswith('msgstr['):
                sys.exit(f'{path}: {line.split()[0]} is not supported: the program has no contexts or plurals')
            elif line.startswith('msgid ') or line.startswith('msgstr '):
                field, literal = line.split(' ', 1)
                current[field] = unquote(literal)
            elif line.startswith('"'):
                current[field] += unquote(line)
            else:
                sys.exit(f'{path}: cannot read: {line}')
    finish()
    return sorted(found)


def cxx_literal(text):
    out = '"'
    for byte in text:
        c = chr(byte)
        if c == '"' or c == '\\':
            out += '\\' + c
        elif c == '\n':
            out += '\\n'
        elif 0x20 <= byte < 0x7F and c != '?':  # '?' too: no trigraph can form
            out += c
        else:
            out += '\\%03o' % byte
    return out + '"'


def main():
    output, pos = sys.argv[1], sys.argv[2:]
    lines = ['// Made by po/catalogue_table.py from ' + ', '.join('po/' + os.path.basename(p) for p in pos) +
             ': do not edit.',
             '#include "cli/report/win32/catalogue_table.h"', '', 'namespace tarvilon::cli {', 'namespace {', '']
    names = []
    for path in pos:
        language = os.path.splitext(os.path.basename(path))[0]
        name = 'k' + ''.join(part.capitalize() for part in language.replace('@', '_').split('_'))
        names.append((language, name))
        lines.append(f'constexpr CatalogueEntry {name}[] = {{')
        for english, translated in entries(path):
            lines.append(f'    {{{cxx_literal(english)},\n     {cxx_literal(translated)}}},')
        lines += ['};', '']
    lines += ['constexpr Catalogue kAll[] = {']
    lines += [f'    {{"{language}", {name}}},' for language, name in names]
    lines += ['};', '', '}  // namespace', '', 'const std::span<const Catalogue> kCatalogues(kAll);', '',
              '}  // namespace tarvilon::cli', '']
    text = '\n'.join(lines)
    # Written only when it changes, so that a build after a touch of a .po
    # compiles nothing new.
    if not os.path.exists(output) or open(output, encoding='ascii').read() != text:
        with open(output, 'w', encoding='ascii', newline='\n') as out:
            out.write(text)


if __name__ == '__main__':
    main()
