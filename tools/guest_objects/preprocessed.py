"""What the preprocessor gives the compiler of a unit of guest code, read for what the unit's
object cannot show.

In a unit of several files the compiler binds a reference to a function the unit defines
without a trace in the object; the marks that open the unit (unit/<owner>.h) refuse every
name of such a function, and this reading refuses, in the lines of guest code of the
preprocessed unit (guest/ but the tests and their aids), what would get round them,
whatever a macro pasted, stringized or stood for:

- a construct that binds a declaration to a linker symbol: an asm label or statement, an
  attribute that names a symbol (alias, weakref, ifunc, symver, in the GNU or the standard
  spelling), a mangled name (`_Z...`), a pragma that binds or renames a symbol (`weak`,
  `redefine_extname`);
- a diagnostic pragma that silences or lowers the marks' deprecation, but those the
  registration macros wrap their own text in (SILENCED_BY_REGISTRATIONS);
- a line marker written in a source.

Each finding names the file and the line. The text a system header's macro makes on a line
of guest code (which the output marks a system header's) is read as the line's.
"""

import bisect
import os
import re

# A line marker of the preprocessor's output: `# 12 "guest/x/src/a.cpp" 2 3`: 1 enters a
# file, 2 returns to one (3 marks a system header's text).
LINE_MARKER = re.compile(r'# (\d+) "((?:[^"\\]|\\.)*)"((?: \d+)*)\s*$')
ENTERS, RETURNS = '1', '2'
# The tokens the reading tells apart: a raw string, a string, a number (digit separators
# and all, so that its quote starts no character literal), a character literal, a name,
# the brackets of a standard attribute and parentheses; anything else is passed by.
TOKEN = re.compile(r'''(?:u8|[uUL])?R"([^()\\\s]{0,16})\((?:.|\n)*?\)\1"'''
                   r'''|(?:u8|[uUL])?"(?:\\.|[^"\\\n])*"'''
                   r'''|\.?\d(?:[eEpP][+-]|['\w.])*'''
                   r'''|(?:u8|[uUL])?'(?:\\.|[^'\\\n])*\''''
                   r'''|[A-Za-z_]\w*|\[\[|\]\]|[()]''')
ASM_KEYWORDS = frozenset(('asm', '__asm', '__asm__'))
SYMBOL_ATTRIBUTES = frozenset(name for base in ('alias', 'weakref', 'ifunc', 'symver')
                              for name in (base, f'__{base}__'))
ATTRIBUTE_KEYWORDS = frozenset(('__attribute__', '__attribute'))
SYMBOL_PRAGMAS = ('weak', 'redefine_extname')
# Where any of those may stand: the code is read token by token only where one does.
CANDIDATE = re.compile(r'\b(?:' + '|'.join(sorted(ASM_KEYWORDS | SYMBOL_ATTRIBUTES)) + r')\b|\b_Z[A-Z0-9]')
# A diagnostic pragma: `#pragma GCC diagnostic ignored "-Wdeprecated-declarations"`.
DIAGNOSTIC = re.compile(r'#\s*pragma\s+GCC\s+diagnostic\s+(\w+)\s*(?:"([^"]*)")?')
# What the registration macros silence the marks around (recomp/guest_declaration.h,
# script_interpreter/native.h), each the whole text of one silenced group: a declaration's
# row, the mark that follows a registration, a script native's type check.
SILENCED_BY_REGISTRATIONS = (
    re.compile(r'static const ::guest::FunctionDeclaration guest_function_\d+\{ *(?:::)?[\w:]+, *'
               r'(?:0x[0-9A-Fa-f]+u?|(?:::)?[\w:]+), *"(\w+)", *&::guest::entry<&\1>(?:, *0)? *\};'),
    re.compile(r'\[\[deprecated\( *"[^"]*"(?: *"[^"]*")*\)\]\] decltype\((\w+)\) \1;'),
    re.compile(r'static_assert\(std::is_same_v<decltype\(&(\w+)\), ::game::ScriptNative>, *"[^"]*"(?: *"[^"]*")*\);'),
)

BINDS = 'binds-a-symbol'
SILENCES = 'silences-a-mark'
HIDES = 'hides-its-file'


class Finding:
    """What the reading refuses, where it stands, under the key of what it breaks."""

    def __init__(self, file, line, what, rule):
        self.file, self.line, self.what, self.rule = file, line, what, rule


def unescape(name):
    return re.sub(r'\\(.)', r'\1', name)


class Line:
    def __init__(self, file, number, text):
        self.file, self.number, self.text = file, number, text


def guest_code(root):
    """Whether a file is guest code: under the tree's guest/, outside the tests and their aids."""
    folder = os.path.join(os.path.abspath(root), 'guest', '')

    def holds(file):
        path = os.path.abspath(file)
        return path.startswith(folder) and not {'tests', 'testing'} & set(path[len(folder):].split(os.sep))
    return holds


def guest_lines(text, root, findings):
    """The lines of guest code in preprocessed `text`, in order, each with its file and line;
    adds to `findings` the line markers guest code wrote."""
    lines = []
    file, number, kept = None, 0, False
    is_guest = guest_code(root)
    for raw in text.split('\n'):
        marker = LINE_MARKER.match(raw) if raw.startswith('# ') else None
        if marker:
            flags = marker.group(3).split()
            new_file = unescape(marker.group(2))
            if new_file.endswith('//'):  # the folder the compiler ran in, which debugging information records
                continue
            if kept and new_file != file and ENTERS not in flags and RETURNS not in flags and \
                    not new_file.startswith('<'):  # the compiler's own: <built-in>, <command-line>
                findings.append(Finding(file, number, f'a line marker names {new_file}, which the compiler then '
                                                      'takes for the file', HIDES))
            number, file = int(marker.group(1)), new_file
            kept = not file.startswith('<') and is_guest(file)
            continue
        if kept and raw.strip():
            lines.append(Line(file, number, raw.strip()))
        number += 1
    return lines


def symbol_bindings(lines, findings):
    """Adds the constructs of the code that bind a declaration to a linker symbol."""
    code = [line for line in lines if not line.text.startswith('#')]
    for line in lines:
        words = line.text[1:].split() if line.text.startswith('#') else []
        if words[:1] == ['pragma'] and words[1:2] and words[1] in SYMBOL_PRAGMAS:
            findings.append(Finding(line.file, line.number, f'#pragma {words[1]} binds a declaration to a linker '
                                                            'symbol', BINDS))
    joined = '\n'.join(line.text for line in code)
    if not CANDIDATE.search(joined):
        return
    starts, offset = [], 0
    for line in code:
        starts.append(offset)
        offset += len(line.text) + 1

    def add(at, what):
        line = code[bisect.bisect_right(starts, at) - 1]
        findings.append(Finding(line.file, line.number, what, BINDS))

    depth = 0  # the parentheses open in a GNU attribute, or -1 in a standard one
    opening = False  # just after __attribute__
    for m in TOKEN.finditer(joined):
        token = m.group(0)
        if token in ASM_KEYWORDS:
            add(m.start(), f'{token} binds a declaration to a linker symbol')
        elif token.startswith('_Z') and token[2:3] and (token[2].isupper() or token[2].isdigit()):
            add(m.start(), f'{token} names a linker symbol')
        elif token in ATTRIBUTE_KEYWORDS:
            opening = True
            continue
        elif token == '[[':
            depth = -1
        elif token == ']]' and depth == -1:
            depth = 0
        elif token == '(' and (opening or depth > 0):
            depth += 1
        elif token == ')' and depth > 0:
            depth -= 1
        elif token in SYMBOL_ATTRIBUTES and depth != 0:
            add(m.start(), f'the attribute {token} binds a declaration to a linker symbol')
        opening = False


def silenced_marks(lines, exempt, findings):
    """Adds the diagnostic pragmas that silence or lower the marks' deprecation outside the
    registration macros' own groups (push, the deprecation ignored, one silenced text of
    SILENCED_BY_REGISTRATIONS, pop); the files of `exempt` (the one place of guest code
    that calls a native's body) are let be."""
    group = None  # [the push, the lines silenced, whether the deprecation was silenced]
    for line in lines:
        if exempt(line.file):
            continue
        m = DIAGNOSTIC.match(line.text)
        if m is None:
            if group is not None:
                group[1].append(line.text)
            continue
        kind, option = m.group(1), m.group(2) or ''
        if kind == 'push':
            group = [line, [], False]
        elif kind == 'pop':
            if group is not None and group[2]:
                text = ' '.join(group[1])
                if not any(p.fullmatch(text) for p in SILENCED_BY_REGISTRATIONS):
                    findings.append(Finding(group[0].file, group[0].number,
                                            'a diagnostic pragma silences the marks around more than a registration',
                                            SILENCES))
            group = None
        elif kind in ('ignored', 'warning') and 'deprecated' in option:
            if group is None or group[1] or kind != 'ignored':
                findings.append(Finding(line.file, line.number, f'#pragma GCC diagnostic {kind} "{option}" silences '
                                                                'the marks', SILENCES))
            else:
                group[2] = True


def findings_in(text, root, exempt):
    """What the reading refuses in a preprocessed unit; `exempt(file)` says whether a file
    may silence the marks."""
    findings = []
    lines = guest_lines(text, root, findings)
    symbol_bindings(lines, findings)
    silenced_marks(lines, exempt, findings)
    return findings
