#!/usr/bin/env python3
"""Writes the guest symbol table, its typed calls and the marked headers of guest code.

Reads every guest source of the owners given (guest/<owner>/ without tests/, the
runtime's natives in vivezuzor/, and the toolkit's pending headers
guest/common/include/guest/pending/<owner>.h):

  GUEST_FUNCTION(section, address, name)         a guest function
  GUEST_NATIVE(section, address, name)           a native service at a guest address
  GUEST_NATIVE_AS(section, address, name, call)  one native body at several addresses,
                                                 each called as call::<call>
  GUEST_SCRIPT_NATIVE(section, address, name)    a script native
  GUEST_ENTRY(section, address, "name", entry, size)
                                                 a function whose entry is not a typed
                                                 function's (an instance of a template
                                                 body, a forwarding stub): a function row
                                                 without a typed call
  GUEST_PENDING(section, address, name)          a callee not written yet (headers only)
  GUEST_DATA(section, address, name, type)       a data address (a table, a global, a script
                                                 or list of the game's data)

and the prototypes in the owner's public headers. The copies of a shared body
(GUEST_COPY_FAMILY) are rows of reviewed data, not declarations: they have no call
objects, and hand-written code calls one with guest::call_copy. Writes, for every owner,
calls/<owner>.h: one `call::<name>` object per row whose prototype a public header of
the owner declares, typed with decltype from that prototype; data/<owner>.h, the owner's
data names; guest_symbols.tsv, the whole table; and marked/<header> for every public
header of every owner: the header as guest code includes it (the guest libraries search
marked/ first), followed by a deprecated redeclaration of each guest function it
declares, so that guest code that names a guest function's host form (a call, its
address, a using-declaration, a template argument, whatever the spelling) fails to
compile at that line; the registration, the typed calls and the tests reach the host
form unmarked. Files are rewritten only when their text changes, so an unchanged table
rebuilds nothing.

Fails (exit 1, one line per fault, naming the file, the line and the key of the rule it
breaks, and writing nothing) where a source breaks a rule of the table RULES below: each
rule there says what it holds, names the check that enforces it and gives one refused
example, which the tests run through the generator.

Each source is read and its comments and literals blanked once, with one pass of
precompiled patterns per check, so that the run costs a few seconds however many names
the table holds.
"""

import argparse
import bisect
import functools
import os
import re
import sys

REGISTRATION = re.compile(
    r'\b(GUEST_FUNCTION|GUEST_NATIVE_AS|GUEST_NATIVE|GUEST_SCRIPT_NATIVE|GUEST_ENTRY|GUEST_PENDING)\s*\(\s*([\w:]+)\s*,'
    r'\s*([\w:]+)\s*,\s*("[^"]*"|[\w:]+)(?:\s*,\s*(\w+)\s*\))?')
DATA = re.compile(r'\bGUEST_DATA\s*\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,\s*(\w+)\s*,\s*([^()]*?)\s*\)')
# The types a data row may have: the toolkit's, so that the generated header needs no
# header of the owner.
DATA_TYPE = re.compile(r'(?:(?:guest::)?(?:addr_t|Global|GlobalArray)|u?int(?:8|16|32|64)_t|float|double|bool|\d+|[<>,\s])+')
NO_SECTION = 'kNoSection'
SECTION_ROWS = 'guest/common/data/code_sections.inc'
SECTION_ROW = re.compile(r'^SECTION_ROW\(\s*(\d+),\s*(\w+),\s*\w+,\s*(\w+),\s*(\w+)', re.M)
RESIDENT_FAMILIES = ('kMain', 'kResident')
GUEST_MEMORY = (0x80000000, 0x80800000)
# A second name for a data address: a constant of a declaration (constexpr or const, any
# of its declarators) whose value is a guest address literal.
CONSTANT_STATEMENT = re.compile(r'\b(?:constexpr|const)\b[^;{}()]*?\bk\w+\s*(?:=|\{)[^;]*;', re.S)
ADDRESS_CONSTANT = re.compile(r'\b(k\w+)\s*(?:=\s*|\{\s*)(0x8[0-9A-Fa-f]{7})u?\b')
SECTION = re.compile(r'\bGUEST_(?:TEST_)?SECTION\s*\(\s*(\w+)\s*,\s*(\d+)'
                     r'|\bSectionNumber\s+(\w+)\s*\{\s*(\d+)\s*\}')
CONSTANT = re.compile(r'\b(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)u?\b')
# Where the declarations live, relative to the source tree: the guest subsystems, one
# folder each; the toolkit's headers (its section names and the pending headers of owners
# without a folder); the runtime core's headers (the main section, which the runtime's
# natives declare theirs in too); the runtime's natives and the include root of their
# prototypes.
GUEST_FOLDER = 'guest'
TOOLKIT_INCLUDE = 'guest/common/include'
SECTION_INCLUDES = (TOOLKIT_INCLUDE, 'vivezuzor/core/include')
PENDING_FOLDER = 'guest/common/include/guest/pending'
RUNTIME_OWNER = 'vivezuzor'
RUNTIME_NATIVES = 'vivezuzor/start/src/natives'
RUNTIME_INCLUDE = 'vivezuzor/start/include'
SCRIPT_NATIVE_HEADER = 'script_interpreter/native.h'
# The folder of the marked headers in the output, which the guest libraries search first.
MARKED = 'marked'
UNTYPED_CALL = re.compile(r'\bguest::call\s*[<(]')
LITERAL_TARGET = re.compile(
    r'\b(?:call_pointer\s*<[^;]*?>\s*\(\s*\w+\s*,|get_function\s*\(\s*(?:static_cast\s*<\s*int32_t\s*>\s*\(\s*)?)'
    r'\s*0x[89][0-9A-Fa-f]{7}')
PENDING_USE = re.compile(r'\bcall::(\w+)\b')
PENDING_ROW_BEFORE = re.compile(r'\bGUEST_PENDING\s*\([^();]*$')
# What lets code name a host form that guest code sees deprecated: the toolkit's macro,
# the diagnostic pragmas that silence the deprecation, and the pragma that makes a header
# a system header, whose diagnostics the compiler drops (as a directive or as _Pragma,
# whose text is a literal).
HOST_FORM_MACRO = re.compile(r'\bGUEST_HOST_FORM\b')
SILENCING_PRAGMA = re.compile(r'\bdiagnostic\s+(?:ignored|warning)\s+\\?"-W[\w=-]*deprecated|\bGCC\s+system_header\b')
# A file that defines a registration macro, whose expansion names the host form it
# registers, and so may use the switches above.
REGISTRATION_MACRO_DEFINITION = re.compile(
    r'^[ \t]*#[ \t]*define[ \t]+(?:GUEST_FUNCTION|GUEST_NATIVE_AS|GUEST_NATIVE|GUEST_SCRIPT_NATIVE|GUEST_ENTRY)\b', re.M)
# The places of guest code outside those files that name a host form within
# GUEST_HOST_FORM: the file, the one guest function it names there, and why.
HOST_FORM_PLACES = {
    'guest/system_library/include/system_library/sdk.h':
        ('os_return_one_recomp', 'the one call of a native\'s body that no address reaches'),
}
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
# A guest function's declarator (a prototype or a definition): an unqualified name, then
# the guest memory base as its first parameter's type. A call passes the base itself
# (rdram, script.rdram()), so a call does not match.
DECLARATOR_TAIL = r'\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\b'
DECLARATOR = re.compile(r'(?<![\w.:>~])(\w+)\s*\(' + DECLARATOR_TAIL)
DECLARATOR_AFTER = re.compile(r'\s*\(' + DECLARATOR_TAIL)
# What ends a declarator's return type: a name, a pointer or reference, a template's
# closing bracket, a decltype's or an attribute's closing parenthesis.
RETURN_TYPE_BEFORE = re.compile(r'[\w*&>)]\s*$')
# A prototype in a public header, which gives a declared function its typed call: a name,
# then the guest memory base as its first parameter.
PROTOTYPE = re.compile(r'\b(\w+)\s*\(\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\s*\w*\s*[,)]')
IDENTIFIER = re.compile(r'[A-Za-z_]\w*')
QUALIFIER = re.compile(r'((?:::)?(?:\w+\s*::\s*)*)$')
# Comments and literals, blanked before any pattern reads a source: a character literal
# starts at a quote that does not follow a letter or digit (a digit separator does).
COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|"(?:\\.|[^"\\])*"?|(?<![0-9A-Za-z])\'(?:\\.|[^\'\\])*\'?',
                                re.S)
NOT_NEWLINE = re.compile(r'[^\n]')
DIRECTIVE = re.compile(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
SCOPE = re.compile(r'\bnamespace\s+([\w:]*)\s*\{|[{}]')
# What the text before a brace says it opens: a function's body (after its parameters, a
# qualifier or another block), an initialiser (after an operator or an opening bracket),
# else a class, union or enumeration (after its name, a base or a template argument).
BODY_BEFORE = re.compile(r'(?:[)\];}]|\b(?:const|noexcept|override|mutable|else|do|try))\s*$')
INITIALISER_BEFORE = re.compile(r'(?:[=,({\[?<]|\breturn)\s*$')


def blank(text):
    return NOT_NEWLINE.sub(' ', text)


def strip_comments_and_strings(text, keep_strings=False):
    """Blanks comments (and the contents of string and character literals unless kept),
    keeping every offset and line."""
    def replace(m):
        token = m.group(0)
        if token[0] == '/':
            return blank(token)
        if keep_strings or len(token) < 2:
            return token
        return token[0] + blank(token[1:-1]) + token[-1]
    return COMMENT_OR_LITERAL.sub(replace, text)


def without_preprocessor_lines(text):
    """Blanks the preprocessor's lines (a directive and its continuations), keeping offsets."""
    return DIRECTIVE.sub(lambda m: blank(m.group(0)), text)


def line_of(text, offset):
    return text.count('\n', 0, offset) + 1


def closing_parenthesis(text, opening):
    """The offset after the parenthesis that closes the one at `opening`."""
    depth, i, n = 0, opening, len(text)
    while i < n:
        c = text[i]
        if c == '(':
            depth += 1
        elif c == ')':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return n


def parameters_of(text, match):
    """A declarator's parameter list (its text within the parentheses) and what follows it:
    ';' (a prototype), '{' (a definition) or the next character (an expression)."""
    opening = text.index('(', match.end(1))
    closing = closing_parenthesis(text, opening)
    m = re.match(r'\s*(?:(?:noexcept|const|override)\b\s*)*(?:->[^;{]*)?(.)', text[closing:closing + 200], re.S)
    return text[opening + 1:closing - 1], m.group(1) if m else ''


def parameter_types(parameters):
    """The types of a parameter list, its names and default values left out, each type's
    names without their namespaces (guest::Rdram and uint8_t* alike as Rdram): a second
    declaration of a function has the same, an overload others."""
    found, depth, start = [], 0, 0
    for i, c in enumerate(parameters + ','):
        if c in '(<[{':
            depth += 1
        elif c in ')>]}':
            depth -= 1
        elif c == ',' and depth == 0:
            found.append(parameters[start:i].split('=')[0])
            start = i + 1
    types = []
    for parameter in found:
        tokens = re.findall(r'[A-Za-z_][\w:]*|[*&]+|\.\.\.', parameter)
        if len(tokens) >= 2 and re.fullmatch(r'[A-Za-z_]\w*', tokens[-1]) and tokens[-2] not in ('const', 'unsigned'):
            tokens = tokens[:-1]
        text = ' '.join(token.split('::')[-1] for token in tokens)
        types.append(re.sub(r'\buint8_t \*$', 'Rdram', text))
    return tuple(t for t in types if t)


class Scopes:
    """The scopes a source opens: at each offset, the enclosing ones from the outside in,
    each ('namespace', name), ('anonymous', ''), ('body', ''), ('class', '') or
    ('initialiser', '')."""

    def __init__(self, text):
        self.offsets, self.stacks = [], []
        stack = []
        for m in SCOPE.finditer(text):
            token = m.group(0)
            if token == '}':
                if stack:
                    stack.pop()
                offset = m.start()
            elif token == '{':
                before = text[max(0, m.start() - 40):m.start()]
                if BODY_BEFORE.search(before):
                    kind = 'body'
                elif INITIALISER_BEFORE.search(before) or not before.strip():
                    kind = 'initialiser'
                else:
                    kind = 'class'
                stack.append((kind, ''))
                offset = m.start()
            else:
                stack.append(('namespace', m.group(1)) if m.group(1) else ('anonymous', ''))
                offset = m.end() - 1
            self.offsets.append(offset)
            self.stacks.append(tuple(stack))

    def at(self, offset):
        i = bisect.bisect_left(self.offsets, offset) - 1
        return self.stacks[i] if i >= 0 else ()

    def namespace(self, offset):
        """The named namespace at an offset, or None inside anything else."""
        stack = self.at(offset)
        if any(kind != 'namespace' for kind, _ in stack):
            return None
        return '::'.join(name for _, name in stack)

    def declaring_namespace(self, offset):
        """The namespace a function declared at an offset belongs to (a declaration in a
        function's body declares a function of the enclosing namespace), or None in a
        class, an initialiser or an anonymous namespace."""
        stack = self.at(offset)
        if any(kind in ('class', 'initialiser', 'anonymous') for kind, _ in stack):
            return None
        return '::'.join(name for kind, name in stack if kind == 'namespace')


class Declarator:
    """A guest function's declarator in a source: its name, where it is, what follows its
    parameters (';' for a prototype, '{' for a definition) and its parameter types."""

    def __init__(self, name, offset, follows, parameters):
        self.name, self.offset, self.follows = name, offset, follows
        self.parameters = parameters

    @functools.cached_property
    def types(self):
        return parameter_types(self.parameters)


class Source:
    """One file, read once, with its comments blanked (`code`), its literals blanked too
    (`bare`) and its preprocessor lines blanked from either; every form keeps the
    offsets of the file's own text."""

    def __init__(self, root, path):
        self.path = path
        self.rel = os.path.relpath(path, root)
        self.parts = self.rel.split(os.sep)
        self.text = read(path)

    @functools.cached_property
    def code(self):
        return strip_comments_and_strings(self.text, keep_strings=True)

    @functools.cached_property
    def bare(self):
        return strip_comments_and_strings(self.text)

    @functools.cached_property
    def code_statements(self):
        return without_preprocessor_lines(self.code)

    @functools.cached_property
    def statements(self):
        return without_preprocessor_lines(self.bare)

    @functools.cached_property
    def scopes(self):
        return Scopes(self.statements)

    @functools.cached_property
    def declarators(self):
        """Every guest-function declarator of the file."""
        text = self.statements
        found = []
        for m in DECLARATOR.finditer(text):
            parameters, follows = parameters_of(text, m)
            found.append(Declarator(m.group(1), m.start(1), follows, parameters))
        return found

    def line(self, offset):
        return line_of(self.text, offset)

    def is_test(self):
        return 'tests' in self.parts

    def is_guest_code(self):
        """Guest code outside the tests and their aids."""
        return self.parts[0] == GUEST_FOLDER and not {'tests', 'testing'} & set(self.parts)


class Sources:
    """Every file the run reads, each read once."""

    def __init__(self, root):
        self.root = root
        self.files = {}

    def get(self, path):
        source = self.files.get(path)
        if source is None:
            source = self.files[path] = Source(self.root, path)
        return source


class Faults:
    """The faults found, each under the key of the rule it breaks (RULES)."""

    def __init__(self):
        self.found = []  # (rule key, text)

    def add(self, rule, text):
        if rule not in RULE_KEYS:
            raise KeyError(f'no rule {rule} in RULES')
        self.found.append((rule, text))

    def __bool__(self):
        return bool(self.found)

    def lines(self):
        return [f'error: {text} [{rule}]' for rule, text in self.found]


class Row:
    def __init__(self, kind, section, address, name, namespace, path, line, offset=0):
        self.kind, self.section, self.address, self.name = kind, section, address, name
        self.namespace, self.path, self.line, self.offset = namespace, path, line, offset
        self.owner = None
        self.type = None
        self.call_name = name
        self.prototype_header = None  # the include path of the public header that declares it
        self.prototype_path = None  # that header's file (None for a native without a header)
        self.types = None  # the prototype's parameter types

    def where(self):
        return f'{self.path}:{self.line}'

    def host(self):
        """The host form's qualified name."""
        return (self.namespace + '::' if self.namespace else '') + self.name

    def is_typed(self):
        """Whether it is a typed function of a named namespace, which a prototype can give
        a typed call."""
        return self.kind != 'GUEST_ENTRY' and self.namespace is not None and '::' not in self.name

    def is_marked(self):
        """Whether guest code must not name its host form: a declared typed function."""
        return self.is_typed() and self.kind != 'GUEST_PENDING'


def read(path):
    with open(path, encoding='utf-8') as f:
        return f.read()


def sources_below(folder, skip_tests=True):
    found = []
    for directory, dirs, files in os.walk(folder):
        dirs[:] = sorted(d for d in dirs if not (skip_tests and d == 'tests'))
        for f in sorted(files):
            if f.endswith(('.cpp', '.h')):
                found.append(os.path.join(directory, f))
    return found


class Owner:
    def __init__(self, name, sources, include_roots):
        self.name, self.sources, self.include_roots = name, sources, include_roots

    def public_headers(self):
        """(file, include path) of each header under the owner's include roots."""
        found = []
        for path in self.sources:
            for include_root in self.include_roots:
                if path.endswith('.h') and path.startswith(include_root + os.sep):
                    found.append((path, os.path.relpath(path, include_root)))
                    break
        return found


def owners_of(root, names):
    owners = []
    pending_dir = os.path.join(root, PENDING_FOLDER)
    for name in names:
        if name == RUNTIME_OWNER:
            include_root = os.path.join(root, RUNTIME_INCLUDE)
            sources = sources_below(os.path.join(root, RUNTIME_NATIVES)) + sources_below(include_root)
            owners.append(Owner(name, sources, [include_root]))
            continue
        folder = os.path.join(root, GUEST_FOLDER, name)
        sources = sources_below(folder) if os.path.isdir(folder) else []
        roots = [os.path.join(folder, 'include')]
        pending = os.path.join(pending_dir, name + '.h')
        if os.path.exists(pending):
            sources.append(pending)
            roots.append(os.path.join(root, TOOLKIT_INCLUDE))
        owners.append(Owner(name, sources, roots))
    return owners


def parse_address(text, constants):
    if text.startswith('0x'):
        return int(text, 16)
    return constants.get(text.split('::')[-1])


def collect(root, owners, sources, faults):
    section_numbers = {}
    paths = [path for owner in owners for path in owner.sources]
    for include in SECTION_INCLUDES:
        paths += sources_below(os.path.join(root, include))
    for path in dict.fromkeys(paths):
        source = sources.get(path)
        if 'SECTION' not in source.text and 'SectionNumber' not in source.text:
            continue
        for m in SECTION.finditer(source.code_statements):
            name, number = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
            section_numbers[name] = int(number)

    rows, data_rows = [], []
    for owner in owners:
        constants = {}
        for path in owner.sources:
            for m in CONSTANT.finditer(sources.get(path).code):
                constants.setdefault(m.group(1), int(m.group(2), 16))
        for path in owner.sources:
            source = sources.get(path)
            if 'GUEST_' not in source.text:
                continue
            text = source.code_statements
            rel = source.rel
            for m in REGISTRATION.finditer(text):
                kind, section_text, address_text, name, call_name = m.groups()
                line = source.line(m.start())
                if kind == 'GUEST_PENDING' and not path.endswith('.h'):
                    faults.add('pending-row-in-a-header',
                               f'{rel}:{line}: a pending row belongs in a header of its owner')
                    continue
                section = section_numbers.get(section_text.split('::')[-1])
                address = parse_address(address_text, constants)
                if section is None or address is None:
                    faults.add('readable-row',
                               f'{rel}:{line}: cannot read the section or address of {name}')
                    continue
                row = Row(kind, section, address, name.strip('"'), source.scopes.namespace(m.start()), rel, line,
                          m.start())
                row.call_name = call_name or row.name
                row.owner = owner.name
                rows.append(row)
            for m in DATA.finditer(text if 'GUEST_DATA' in source.text else ''):
                section_text, address_text, name, type_text = m.groups()
                line = source.line(m.start())
                section_name = section_text.split('::')[-1]
                section = None if section_name == NO_SECTION else section_numbers.get(section_name, -1)
                literal = re.fullmatch(r'0x([0-9A-Fa-f]{8})u?', address_text)
                if section == -1 or literal is None:
                    faults.add('readable-row',
                               f'{rel}:{line}: cannot read the section or address of the data row {name} (a section '
                               'name and the address as a literal)')
                    continue
                row = Row('GUEST_DATA', section, int(literal.group(1), 16), name, None, rel, line)
                row.owner = owner.name
                row.type = ' '.join(type_text.split())
                data_rows.append(row)
    return rows, data_rows


class Header:
    """A public header of an owner: its file, its include path and the qualified names of
    the guest functions' declarators it holds, in their order."""

    def __init__(self, owner, path, include):
        self.owner, self.path, self.include = owner, path, include
        self.declared = []
        self.types = {}  # qualified name -> parameter types of the prototype that gives its call


def find_prototypes(owners, rows, sources):
    """Sets prototype_header on each callable row whose owner's public header declares it;
    returns every public header."""
    headers = []
    declared = {}  # (owner, qualified name) -> header
    for owner in owners:
        for path, include in owner.public_headers():
            header = Header(owner.name, path, include)
            headers.append(header)
            source = sources.get(path)
            text = source.statements
            for m in PROTOTYPE.finditer(text):
                namespace = source.scopes.namespace(m.start())
                if namespace is None:
                    continue
                full = (namespace + '::' if namespace else '') + m.group(1)
                parameters, _ = parameters_of(text, m)
                header.declared.append(full)
                if (owner.name, full) not in declared:
                    declared[(owner.name, full)] = header
                    header.types[full] = parameter_types(parameters)
    for row in rows:
        if not row.is_typed():
            continue
        header = declared.get((row.owner, row.host()))
        if header is not None:
            row.prototype_header, row.prototype_path = header.include, header.path
            row.types = header.types[row.host()]
        elif row.kind == 'GUEST_SCRIPT_NATIVE':
            row.prototype_header = SCRIPT_NATIVE_HEADER  # every native has the one signature
    return headers


def check_rows(rows, faults):
    by_slot = {}
    for row in rows:
        by_slot.setdefault((row.section, row.address), []).append(row)
    for (section, address), same in sorted(by_slot.items()):
        declared = [r for r in same if r.kind != 'GUEST_PENDING']
        pending = [r for r in same if r.kind == 'GUEST_PENDING']
        if len(declared) > 1:
            faults.add('one-function-per-address',
                       f'{declared[1].where()}: 0x{address:08X} in section {section} is declared twice ('
                       f'{declared[0].name} at {declared[0].where()}, {declared[1].name})')
        if declared and pending:
            faults.add('pending-row-until-declared',
                       f'{pending[0].where()}: {pending[0].name} at 0x{address:08X} in section {section} is declared '
                       f'at {declared[0].where()}: delete the pending row')
        elif len(pending) > 1:
            faults.add('one-pending-row-per-address',
                       f'{pending[1].where()}: two pending rows for 0x{address:08X} in section {section}')
    names = {}
    for row in rows:
        if row.prototype_header:
            other = names.setdefault(row.call_name, row)
            if other is not row and (other.section, other.address) != (row.section, row.address):
                faults.add('one-call-name-per-function',
                           f'{row.where()}: the call name {row.call_name} is already the function at {other.where()} '
                           '(a body at several addresses is declared with GUEST_NATIVE_AS)')
    pending_names = {(r.namespace, r.name): r for r in rows if r.kind == 'GUEST_PENDING'}
    for row in rows:
        if row.kind != 'GUEST_PENDING' and (row.namespace, row.name) in pending_names:
            p = pending_names[(row.namespace, row.name)]
            if (p.section, p.address) != (row.section, row.address):
                faults.add('pending-row-until-declared',
                           f'{p.where()}: {row.name} is declared at {row.where()} at another address')
    for row in rows:
        if row.kind == 'GUEST_PENDING' and not row.prototype_header:
            faults.add('pending-row-has-a-prototype',
                       f'{row.where()}: the pending row {row.name} has no prototype in a header of {row.owner}')


def section_ranges(root):
    """The game's sections as the table knows them: number -> (family, load address, size or None)."""
    path = os.path.join(root, SECTION_ROWS)
    ranges = {}
    if not os.path.exists(path):
        return ranges
    for m in SECTION_ROW.finditer(read(path)):
        number, family, size, address = m.groups()
        if address.startswith('0x'):
            ranges[int(number)] = (family, int(address, 16), int(size, 16) if size.startswith('0x') else None)
    return ranges


def check_data_rows(rows, data_rows, ranges, faults):
    def section_text(section):
        return 'kNoSection' if section is None else f'section {section}'

    by_slot, by_name = {}, {}
    for row in data_rows:
        where = section_text(row.section)
        other = by_slot.setdefault((row.section, row.address), row)
        if other is not row:
            faults.add('one-name-per-data-address',
                       f'{row.where()}: 0x{row.address:08X} in {where} is named twice ({other.name} at '
                       f'{other.where()}, {row.name}): one name per data address')
        other = by_name.setdefault(row.name, row)
        if other is not row:
            faults.add('one-data-row-per-name',
                       f'{row.where()}: the data name {row.name} is already the data row at {other.where()}')
        if not DATA_TYPE.fullmatch(row.type):
            faults.add('toolkit-data-type',
                       f'{row.where()}: the data row {row.name} has the type {row.type}: a data row\'s type is the '
                       'toolkit\'s (guest::addr_t, a scalar, guest::Global<scalar>, guest::GlobalArray<scalar, n>)')
        if row.section is None:
            if not GUEST_MEMORY[0] <= row.address < GUEST_MEMORY[1]:
                faults.add('data-inside-its-section',
                           f'{row.where()}: the data row {row.name} at 0x{row.address:08X} is outside guest memory')
            for number, (family, address, size) in sorted(ranges.items()):
                if family in RESIDENT_FAMILIES and size is not None and address <= row.address < address + size:
                    faults.add('data-inside-its-section',
                               f'{row.where()}: the data row {row.name} at 0x{row.address:08X} lies in the image of '
                               f'section {number}: declare it there')
                    break
        elif row.section in ranges:
            _, address, size = ranges[row.section]
            if row.address < address or (size is not None and row.address >= address + size):
                end = f'0x{address + size:08X}' if size is not None else 'its end'
                faults.add('data-inside-its-section',
                           f'{row.where()}: the data row {row.name} at 0x{row.address:08X} is outside section '
                           f'{row.section} (0x{address:08X} to {end})')
    functions = {(r.section, r.address): r for r in rows}
    for row in data_rows:
        function = functions.get((row.section, row.address))
        if function is not None:
            faults.add('data-not-at-a-function',
                       f'{row.where()}: the data row {row.name} is at the address of the function {function.name} ('
                       f'{function.where()})')


def check_prototypes(rows, faults):
    """A guest function (a script native aside, which has the one native signature) is
    declared in a public header of its owner: that gives it its typed call and its mark."""
    for row in rows:
        if row.kind in ('GUEST_FUNCTION', 'GUEST_NATIVE', 'GUEST_NATIVE_AS') and not row.prototype_header:
            where = 'inside a class, a function or an anonymous namespace' if row.namespace is None else \
                f'without a prototype in a public header of {row.owner}'
            faults.add('public-prototype',
                       f'{row.where()}: the guest function {row.name} is registered {where}: declare it in include/'
                       f'{row.owner}/..., which gives it its typed call call::{row.call_name}')


def scan_calls(paths, rows, sources, faults):
    """Untyped calls and literal call targets in every source (tests included), and the
    program's own code (not its tests) reaching a pending row by its call object: the call
    would end the program, since nothing is registered there."""
    pending = {r.call_name: r for r in rows if r.kind == 'GUEST_PENDING'}
    for path in paths:
        source = sources.get(path)
        if pending and not source.is_test() and 'call::' in source.text:
            for m in PENDING_USE.finditer(source.statements):
                p = pending.get(m.group(1))
                if p is not None:
                    faults.add('no-pending-call',
                               f'{source.rel}:{source.line(m.start())}: calls the pending row {p.name} (0x'
                               f'{p.address:08X} in section {p.section}, {p.where()}), which has no function: write '
                               'its body')
        for rule, pattern, words, message in (
                ('no-untyped-call', UNTYPED_CALL, ('guest::call',),
                 'an untyped guest::call: use the call:: object of the callee or guest::call_pointer<Signature>'),
                ('no-literal-call-target', LITERAL_TARGET, ('call_pointer', 'get_function'),
                 'a literal guest address as a call target: name the callee by its call:: object')):
            if not any(word in source.text for word in words):
                continue
            for m in pattern.finditer(source.statements):
                faults.add(rule, f'{source.rel}:{source.line(m.start())}: {message}')


def names_the_host_form(text, scopes, offset, name, namespace):
    """Whether the name at `offset` is the host form of the guest function `namespace::name`:
    not a member (after '.' or '->'), not another namespace's (call::name is its typed
    call), and not a declarator of a function of that name (a prototype or a definition)."""
    before = text[max(0, offset - 120):offset]
    if before.rstrip().endswith(('.', '->')):
        return False
    qualifier = QUALIFIER.search(before).group(1)
    unqualified = before[:len(before) - len(qualifier)]
    qualifier = re.sub(r'\s', '', qualifier).strip(':')
    if qualifier and not ('::' + namespace).endswith('::' + qualifier):
        return False
    return not is_declarator(text, scopes, offset + len(name), unqualified)


def is_declarator(text, scopes, end, before):
    """Whether the name that ends at `end` (with `before` the text before it and its
    qualifier) declares a function: the guest memory base as its first parameter's type,
    after a return type, at the scope of a namespace or a class. The same text in a
    function's body or an initialiser, or after an operator, is a call that passes the
    base converted, `name(guest::Rdram(rdram), ...)`."""
    if not DECLARATOR_AFTER.match(text, end):
        return False
    stack = scopes.at(end)
    if stack and stack[-1][0] in ('body', 'initialiser'):
        return False
    return RETURN_TYPE_BEFORE.search(before) is not None


class Marks:
    """What the marked headers leave to the scan in guest code: the rows by host name, the
    public headers and the headers' own functions."""

    def __init__(self, rows, headers):
        self.by_host = {}  # host name -> {namespace: [rows]}
        for row in rows:
            if row.is_marked():
                self.by_host.setdefault(row.name, {}).setdefault(row.namespace, []).append(row)
        self.headers = {h.path: h for h in headers}
        self.definitions = {}  # registering file -> {host name: parameter types of its definition there}
        self.own = {}  # header file -> {host name: namespace} of the rows it declares
        for row in rows:
            if row.is_marked() and row.prototype_path:
                self.own.setdefault(row.prototype_path, {})[row.name] = row.namespace

    def rows(self, name, namespace):
        return self.by_host.get(name, {}).get(namespace, [])

    def types_of(self, row):
        """The parameter types of a row's function: its prototype's, else its definition's
        (a native without a header), else None (not known)."""
        if row.types is not None:
            return row.types
        if row.path not in self.definitions:
            return None
        return self.definitions[row.path].get(row.name)


def scan_guest_code(paths, rows, headers, sources, faults):
    """Refuses, in guest code outside the tests, what the marks of the headers cannot see."""
    marks = Marks(rows, headers)
    registered = {}  # file -> rows registered there
    for row in rows:
        if row.is_marked():
            registered.setdefault(row.path, []).append(row)
        if row.is_marked() and row.types is None:
            definition = definition_before(sources.get(os.path.join(sources.root, row.path)), row)
            if definition is not None:
                marks.definitions.setdefault(row.path, {})[row.name] = definition.types
    for path in paths:
        source = sources.get(path)
        if not source.is_guest_code():
            continue
        check_includes(source, marks, faults)
        check_host_form_switches(source, marks, faults)
        if not any(d.name in marks.by_host for d in source.declarators) and path not in marks.own and \
                source.rel not in registered:
            continue
        check_second_prototypes(source, marks, faults)
        if path in marks.own:
            check_header_uses(source, marks.own[path], marks, faults)
        first = {}  # host name -> its first registration in the file
        for row in registered.get(source.rel, ()):
            if row.name not in first or row.offset < first[row.name].offset:
                first[row.name] = row
        for row in first.values():
            check_before_registration(source, row, faults)


def check_includes(source, marks, faults):
    """A public header is included by its include path, which finds its marked form; a path
    beside the including file would find the header itself."""
    folder = os.path.dirname(source.path)
    for m in INCLUDE.finditer(source.code):
        beside = os.path.normpath(os.path.join(folder, m.group(1)))
        header = marks.headers.get(beside)
        if header is not None:
            faults.add('public-header-by-include-path',
                       f'{source.rel}:{source.line(m.start())}: includes "{m.group(1)}" beside itself, which passes '
                       f'by the marked form of the public header: include "{header.include}"')


def check_host_form_switches(source, marks, faults):
    """Only the registration macros name a host form that guest code sees deprecated (and
    the files that define them): anywhere else, GUEST_HOST_FORM or a pragma that silences
    the deprecation (or makes a header a system header) would let a call pass by its
    typed call."""
    if not any(word in source.text for word in ('GUEST_HOST_FORM', 'deprecated', 'system_header')):
        return
    if REGISTRATION_MACRO_DEFINITION.search(source.code):
        return
    place = HOST_FORM_PLACES.get(source.rel.replace(os.sep, '/'))
    found = [(m, True) for m in HOST_FORM_MACRO.finditer(source.bare)]
    found += [(m, False) for m in SILENCING_PRAGMA.finditer(source.code)]
    for m, macro in sorted(found, key=lambda f: f[0].start()):
        if macro and place is not None and names_only(source, m.end(), place[0], marks):
            continue
        what = 'GUEST_HOST_FORM(...)' if macro else 'a pragma that silences the deprecation'
        faults.add('host-form-only-in-registrations',
                   f'{source.rel}:{source.line(m.start())}: {what} lets guest code name a guest function\'s host '
                   f'form, which only the registration macros do: call it through its call:: object (a table '
                   f'holds call::name.address)')


def names_only(source, after, name, marks):
    """Whether the parenthesised text after `after` names no guest function's host form but
    `name`'s."""
    text = source.statements
    opening = text.find('(', after)
    if opening < 0 or text[after:opening].strip():
        return False
    names = {m.group(0) for m in IDENTIFIER.finditer(text, opening, closing_parenthesis(text, opening))}
    return name in names and not any(n in marks.by_host for n in names - {name})


def check_second_prototypes(source, marks, faults):
    """A guest function has one prototype, in its owner's public header, where its mark
    follows it: a second one (in a source, a private header, a function's body) would
    declare it unmarked wherever the header is not included."""
    for d in source.declarators:
        if d.follows != ';' or d.name not in marks.by_host:
            continue
        namespace = source.scopes.declaring_namespace(d.offset)
        if namespace is None:
            continue
        for row in marks.rows(d.name, namespace):
            if row.prototype_path == source.path or marks.types_of(row) not in (None, d.types):
                continue
            where = f'its prototype is in {row.prototype_header}' if row.prototype_path else 'it has no prototype'
            faults.add('one-prototype',
                       f'{source.rel}:{source.line(d.offset)}: declares the guest function {d.name} again ({where}): '
                       f'guest code reaches it only through call::{row.call_name}')
            break


def check_header_uses(source, own, marks, faults):
    """In the public header that declares a guest function, nothing names it: its mark
    follows the whole header. (A pending row left for a declared function is its own
    fault: delete the row.)"""
    text = source.statements
    for m in IDENTIFIER.finditer(text):
        name = m.group(0)
        namespace = own.get(name)
        if namespace is None or not names_the_host_form(text, source.scopes, m.start(), name, namespace):
            continue
        if PENDING_ROW_BEFORE.search(text, max(0, m.start() - 200), m.start()):
            continue
        row = marks.rows(name, namespace)[0]
        faults.add('header-names-none-of-its-functions',
                   f'{source.rel}:{source.line(m.start())}: names the guest function {name} in the header that '
                   f'declares it, above its mark: call it through call::{row.call_name} in a source of the library')


def definition_before(source, row):
    """The definition of a row's function in the file that registers it, above the
    registration (None where it is defined elsewhere)."""
    found = [d for d in source.declarators if d.name == row.name and d.follows == '{' and d.offset < row.offset]
    return found[-1] if found else None


def check_before_registration(source, row, faults):
    """In its own source, nothing names a guest function between its definition and its
    registration, which marks it there (a function without a prototype, such as a script
    native, is marked from its registration on)."""
    text = source.statements
    definition = definition_before(source, row)
    if definition is None:
        return
    start, end = definition.offset + len(row.name), row.offset
    at = text.find(row.name, start, end)
    while at >= 0:
        after = at + len(row.name)
        whole = not (text[at - 1].isalnum() or text[at - 1] == '_') and \
            not (after < len(text) and (text[after].isalnum() or text[after] == '_'))
        if whole and names_the_host_form(text, source.scopes, at, row.name, row.namespace):
            faults.add('named-before-registration',
                       f'{source.rel}:{source.line(at)}: names the guest function {row.name} by its host name before '
                       f'its registration ({row.where()}): call it through call::{row.call_name}')
            return
        at = text.find(row.name, after, end)


def scan_constants(paths, rows, data_rows, sources, faults):
    """Refuses a constant whose value is a declared data address: the data row names it. An
    address that is also a function's (a buffer over an overlay's code) is left to the
    function rows; tests and test aids may lay their own data out in the memory outside
    every section's image, so a kNoSection row's address passes there."""
    functions = {r.address for r in rows}
    rows_at = {}
    for row in data_rows:
        if row.address not in functions:
            rows_at.setdefault(row.address, []).append(row)
    for path in paths:
        source = sources.get(path)
        if '0x8' not in source.text:
            continue
        text = source.statements
        in_tests = bool({'tests', 'testing'} & set(source.parts))
        for statement in CONSTANT_STATEMENT.finditer(text):
            for m in ADDRESS_CONSTANT.finditer(statement.group(0)):
                found = [r for r in rows_at.get(int(m.group(2), 16), []) if not (in_tests and r.section is None)]
                if not found:
                    continue
                line = source.line(statement.start() + m.start())
                named = ', '.join(f'data::{r.name} ({r.where()})' for r in found)
                faults.add('one-constant-per-data-address',
                           f'{source.rel}:{line}: the constant {m.group(1)} names the data address {m.group(2)}, '
                           f'which has its data row: use {named}')


class Rule:
    """One rule the guest sources are held to: its key (which each fault names), what it
    says, the check that enforces it, and one refused example: files that, added to
    EXAMPLE_TREE, break it, and the fault's text."""

    def __init__(self, key, says, check, example, refusal):
        self.key, self.says, self.check = key, says, check
        self.example, self.refusal = example, refusal


# The tree each refused example adds its files to (or replaces them in): the main section,
# the game's table of sections and one guest function of the owner alpha, declared and
# registered; it passes every check.
EXAMPLE_OWNERS = 'alpha'
EXAMPLE_TREE = {
    'vivezuzor/core/include/recomp/main_section.h':
        'namespace guest {\ninline constexpr SectionNumber kMainSection{0};\n}\n',
    SECTION_ROWS: 'SECTION_ROW(  0, kMain, 0x00001000, 0x00004000, 0x80001000, 0, kNone, "")\n',
    'guest/alpha/include/alpha/alpha.h': 'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n}\n',
    'guest/alpha/src/alpha.cpp': 'namespace game {\nint32_t alpha_run(guest::Rdram, float) { return 0; }\n'
                                 'GUEST_FUNCTION(guest::kMainSection, 0x80001000, alpha_run)\n}\n',
}
LATER_HEADER = 'guest/alpha/include/alpha/later.h'
DATA_ROWS = 'guest/alpha/include/alpha/data.h'

RULES = (
    # The declarations.
    Rule('readable-row',
         'A row names its section by a section\'s name and its address by a literal or a constant of its owner '
         '(a data row\'s by a literal).',
         collect,
         {'guest/alpha/src/more.cpp': 'namespace game {\nGUEST_FUNCTION(guest::kMainSection, kNowhere, alpha_more)\n}\n'},
         'more.cpp:2: cannot read the section or address of alpha_more'),
    Rule('pending-row-in-a-header',
         'A pending row stands in a header of its owner, after the prototype that types its callers.',
         collect,
         {'guest/alpha/src/more.cpp': 'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n'},
         'more.cpp:1: a pending row belongs in a header of its owner'),
    Rule('one-function-per-address',
         'One guest address in one section is declared once.',
         check_rows,
         {'guest/alpha/include/alpha/again.h': 'namespace game {\nvoid alpha_again(guest::Rdram rdram);\n}\n',
          'guest/alpha/src/second.cpp': 'namespace game {\nvoid alpha_again(guest::Rdram) {}\n'
                                        'GUEST_FUNCTION(guest::kMainSection, 0x80001000, alpha_again)\n}\n'},
         'second.cpp:3: 0x80001000 in section 0 is declared twice (alpha_run at guest/alpha/src/alpha.cpp:3, '
         'alpha_again)'),
    Rule('pending-row-until-declared',
         'A pending row goes once its function is declared, and never names a declared function at another '
         'address.',
         check_rows,
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n',
          'guest/alpha/src/later.cpp': 'namespace game {\nvoid alpha_later(guest::Rdram) {}\n'
                                       'GUEST_FUNCTION(guest::kMainSection, 0x80001100, alpha_later)\n}\n'},
         'later.h:3: alpha_later at 0x80001100 in section 0 is declared at guest/alpha/src/later.cpp:3: delete the '
         'pending row'),
    Rule('one-pending-row-per-address',
         'One guest address in one section has one pending row.',
         check_rows,
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\nvoid alpha_soon(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_soon)\n}\n'},
         'later.h:5: two pending rows for 0x80001100 in section 0'),
    Rule('pending-row-has-a-prototype',
         'A pending row follows its prototype in a public header of its owner.',
         check_rows,
         {LATER_HEADER: 'namespace game {\nGUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n'},
         'later.h:2: the pending row alpha_later has no prototype in a header of alpha'),
    Rule('one-call-name-per-function',
         'A call name is one function\'s (a body at several addresses has one name per address, GUEST_NATIVE_AS).',
         check_rows,
         {'guest/alpha/include/alpha/noop.h': 'namespace game {\nvoid alpha_noop(guest::Rdram rdram);\n}\n',
          'guest/alpha/src/noop.cpp': 'namespace game {\nvoid alpha_noop(guest::Rdram) {}\n'
                                      'GUEST_NATIVE_AS(guest::kMainSection, 0x80001200, alpha_noop, alpha_run)\n}\n'},
         'noop.cpp:3: the call name alpha_run is already the function at guest/alpha/src/alpha.cpp:3'),
    Rule('public-prototype',
         'A guest function (a script native aside, which has the one native signature) has its prototype in a '
         'public header of its owner, which gives it its typed call and its mark.',
         check_prototypes,
         {'guest/alpha/src/more.cpp': 'namespace game {\nvoid alpha_more(guest::Rdram) {}\n'
                                      'GUEST_FUNCTION(guest::kMainSection, 0x80001100, alpha_more)\n}\n'},
         'more.cpp:3: the guest function alpha_more is registered without a prototype in a public header of alpha'),
    # The calls, in every source (tests included).
    Rule('no-untyped-call',
         'No source calls a guest function untyped (guest::call).',
         scan_calls,
         {'guest/alpha/src/caller.cpp': 'namespace game {\n'
                                        'void alpha_call(guest::Rdram rdram) { guest::call<int32_t>(rdram, kAt); }\n}\n'},
         'caller.cpp:2: an untyped guest::call'),
    Rule('no-literal-call-target',
         'No source names a literal guest address as a call target.',
         scan_calls,
         {'guest/alpha/tests/caller_test.cpp': 'void f(guest::Rdram rdram) {\n'
                                               '  guest::call_pointer<void()>(rdram, 0x80001000);\n}\n'},
         'caller_test.cpp:2: a literal guest address as a call target'),
    Rule('no-pending-call',
         'Code outside the tests names no pending row\'s call object: nothing is registered there.',
         scan_calls,
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n',
          'guest/alpha/src/caller.cpp': 'namespace game {\n'
                                        'void alpha_call(guest::Rdram rdram) { call::alpha_later(rdram); }\n}\n'},
         'caller.cpp:2: calls the pending row alpha_later'),
    # What the marks of the public headers cannot see, in guest code outside the tests.
    Rule('public-header-by-include-path',
         'A public header is included by its include path, which finds its marked form.',
         check_includes,
         {'guest/alpha/src/caller.cpp': '#include "../include/alpha/alpha.h"\n'},
         'caller.cpp:1: includes "../include/alpha/alpha.h" beside itself'),
    Rule('one-prototype',
         'A guest function has one prototype, in its owner\'s public header, where its mark follows it.',
         check_second_prototypes,
         {'guest/alpha/src/private.h': 'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n}\n'},
         'private.h:2: declares the guest function alpha_run again (its prototype is in alpha/alpha.h)'),
    Rule('header-names-none-of-its-functions',
         'The public header that declares a guest function names it nowhere else: its mark follows the header.',
         check_header_uses,
         {'guest/alpha/include/alpha/alpha.h':
          'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n'
          'inline int32_t alpha_twice(guest::Rdram rdram) { return 2 * alpha_run(rdram, 1.0f); }\n}\n'},
         'alpha.h:3: names the guest function alpha_run in the header that declares it'),
    Rule('named-before-registration',
         'Nothing names a guest function in its own source between its definition and its registration, which '
         'marks it from there on.',
         check_before_registration,
         {'guest/alpha/src/native.cpp': 'namespace game {\n'
                                        'int32_t alpha_native(guest::Rdram rdram, ScriptInstance script, bool) {\n'
                                        '  return script.done() ? 2 : alpha_native(guest::Rdram(rdram), script, false);\n'
                                        '}\nGUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80001100, alpha_native)\n}\n'},
         'native.cpp:3: names the guest function alpha_native by its host name before its registration'),
    Rule('host-form-only-in-registrations',
         'Only the registration macros (and the files that define them) silence the marks, by GUEST_HOST_FORM or '
         'a diagnostic pragma: elsewhere the switch would let a call pass by its typed call.',
         check_host_form_switches,
         {'guest/alpha/src/caller.cpp': 'namespace game {\nint32_t alpha_call(guest::Rdram rdram) {\n'
                                        '  GUEST_HOST_FORM(return alpha_run(rdram, 1.0f);)\n}\n}\n'},
         'caller.cpp:3: GUEST_HOST_FORM(...) lets guest code name a guest function\'s host form'),
    # The data rows.
    Rule('one-name-per-data-address',
         'One data address in one section (or outside every section) has one name.',
         check_data_rows,
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaList, guest::addr_t)\n}\n'},
         'data.h:3: 0x80002000 in section 0 is named twice (kAlphaTable at guest/alpha/include/alpha/data.h:2, '
         'kAlphaList)'),
    Rule('one-data-row-per-name',
         'A data name is one row\'s.',
         check_data_rows,
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002004, kAlphaTable, guest::addr_t)\n}\n'},
         'data.h:3: the data name kAlphaTable is already the data row at guest/alpha/include/alpha/data.h:2'),
    Rule('toolkit-data-type',
         'A data row\'s type is the toolkit\'s, so that the generated header needs no header of the owner.',
         check_data_rows,
         {DATA_ROWS: 'namespace game {\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaRecord, guest::GlobalRecord<PlayerRecord>)\n}\n'},
         'data.h:2: the data row kAlphaRecord has the type guest::GlobalRecord<PlayerRecord>'),
    Rule('data-inside-its-section',
         'A data address lies in its section\'s image where the game\'s table knows it; one outside every section '
         'lies in guest memory and in no resident section\'s image.',
         check_data_rows,
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80005000, kAlphaPast, guest::addr_t)\n}\n'},
         'data.h:2: the data row kAlphaPast at 0x80005000 is outside section 0 (0x80001000 to 0x80005000)'),
    Rule('data-not-at-a-function',
         'No data row is at a function\'s address in its section.',
         check_data_rows,
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80001000, kAlphaCode, guest::addr_t)\n}\n'},
         'data.h:2: the data row kAlphaCode is at the address of the function alpha_run'),
    Rule('one-constant-per-data-address',
         'No constant repeats a declared data address (in the tests, one inside a section\'s image): the address '
         'has its one name.',
         scan_constants,
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n}\n',
          'guest/alpha/src/table.cpp': 'namespace game {\nconstexpr guest::addr_t kTable = 0x80002000;\n}\n'},
         'table.cpp:2: the constant kTable names the data address 0x80002000, which has its data row'),
)
RULE_KEYS = {rule.key for rule in RULES}


def write_if_changed(path, text):
    if os.path.exists(path) and read(path) == text:
        return
    os.makedirs(os.path.dirname(path), exist_ok=True)
    temporary = path + '.tmp'
    with open(temporary, 'w', encoding='utf-8') as f:
        f.write(text)
    os.replace(temporary, path)


def owner_header(owner, rows):
    callable_rows = sorted((r for r in rows if r.owner == owner and r.prototype_header),
                           key=lambda r: (r.section, r.address))
    includes = sorted({r.prototype_header for r in callable_rows})
    lines = [
        '#pragma once',
        '',
        f'// The typed calls of {owner}, generated from its declarations by tools/guest_calls; do not edit.',
        '',
        '#include "guest/call.h"',
    ]
    lines += [f'#include "{h}"' for h in includes]
    lines += [
        '',
        '// A call object names its function\'s host form for its type alone; guest code names',
        '// it nowhere else (the marked headers refuse it).',
        '#pragma GCC diagnostic push',
        '#pragma GCC diagnostic ignored "-Wdeprecated-declarations"',
        '',
        'namespace call {',
        '',
    ]
    for r in callable_rows:
        signature = f'decltype(&::{r.host()})'
        if r.kind == 'GUEST_SCRIPT_NATIVE' and r.prototype_path is None:
            signature = '::game::ScriptNative'
        lines.append(f'inline constexpr ::guest::Callee<{signature}> {r.call_name}{{"{r.name}", {r.section}, '
                     f'0x{r.address:08X}}};  // {r.path}')
    lines += ['', '}  // namespace call', '', '#pragma GCC diagnostic pop', '']
    return '\n'.join(lines)


def marked_header(header, out, calls):
    """The public header as guest code includes it: the header itself (by its path from
    here, so that nothing else is found first), then each guest function it declares
    marked deprecated, under its typed calls' names (`calls`: qualified host name -> call
    names)."""
    marked = os.path.join(out, MARKED, header.include)
    real = os.path.relpath(header.path, os.path.dirname(marked))
    lines = [
        '#pragma once',
        '',
        f'// {header.include} as guest code includes it, generated by tools/guest_calls; do not edit.',
    ]
    if calls:
        lines += [
            '// Guest code calls a guest function through its typed call, which goes through the',
            '// lookup: the host forms the header declares are marked, so that naming one is an',
            '// error at its line. The registration, the typed calls and the tests see them unmarked.',
        ]
    lines += ['', f'#include "{real}"']
    if calls:
        # The marks are g++'s: clang (which builds the fuzz targets alone) takes no
        # attribute after a definition, which a unit of several sources may have met first.
        # A mark names the host form for its type, as a declaration that marked it before
        # (its registration, in such a unit) leaves it marked.
        lines += ['', '#if !defined(__clang__)', '#pragma GCC diagnostic push',
                  '#pragma GCC diagnostic ignored "-Wdeprecated-declarations"']
    seen = set()
    namespace = None
    for full in header.declared:
        if full not in calls or full in seen:
            continue
        seen.add(full)
        space, _, name = full.rpartition('::')
        if space != namespace:
            if namespace:
                lines.append(f'}}  // namespace {namespace}')
            lines.append('')
            if space:
                lines.append(f'namespace {space} {{')
            namespace = space
        names = ', '.join(f'call::{c}' for c in dict.fromkeys(calls[full]))
        lines.append(f'[[deprecated("a guest function is called through its typed call, {names}")]] '
                     f'decltype({name}) {name};')
    if namespace:
        lines.append(f'}}  // namespace {namespace}')
    if calls:
        lines += ['', '#pragma GCC diagnostic pop', '#endif']
    lines.append('')
    return marked, '\n'.join(lines)


def write_marked_headers(out, headers, rows):
    """Writes every public header's marked form and removes the forms of headers gone."""
    calls = {}  # header file -> {qualified host name -> call names}
    for r in sorted(rows, key=lambda r: (r.section, r.address)):
        if r.is_marked() and r.prototype_path:
            calls.setdefault(r.prototype_path, {}).setdefault(r.host(), []).append(r.call_name)
    written = set()
    for header in headers:
        path, text = marked_header(header, out, calls.get(header.path, {}))
        write_if_changed(path, text)
        written.add(path)
    for directory, _, files in os.walk(os.path.join(out, MARKED)):
        for f in files:
            path = os.path.join(directory, f)
            if path not in written:
                os.remove(path)


def data_header(owner, data_rows):
    owned = sorted((r for r in data_rows if r.owner == owner), key=lambda r: (r.section is not None, r.section or 0,
                                                                             r.address))
    lines = [
        '#pragma once',
        '',
        f'// The data addresses of {owner}, generated from its declarations by tools/guest_calls; do not edit.',
        '',
        '#include "guest/global.h"',
        '',
        'namespace data {',
        '',
    ]
    for r in owned:
        where = 'kNoSection' if r.section is None else f'section {r.section}'
        lines.append(f'inline constexpr {r.type} {r.name}{{0x{r.address:08X}}};  // {where}, {r.path}')
    lines += ['', '}  // namespace data', '']
    return '\n'.join(lines)


def table(rows, data_rows):
    """Function rows, then data rows (section '-' for kNoSection), each with its columns."""
    lines = ['section\taddress\tname\tkind\towner\tdeclared\tprototype\ttype']
    for r in sorted(rows, key=lambda r: (r.section, r.address, r.kind)):
        kind = 'function' if r.kind == 'GUEST_ENTRY' else r.kind[len('GUEST_'):].lower()
        lines.append(f'{r.section}\t0x{r.address:08X}\t{r.call_name}\t{kind}\t{r.owner}\t{r.where()}\t'
                     f'{r.prototype_header or ""}\t')
    for r in sorted(data_rows, key=lambda r: (r.section is None, r.section or 0, r.address)):
        section = '-' if r.section is None else str(r.section)
        lines.append(f'{section}\t0x{r.address:08X}\t{r.name}\tdata\t{r.owner}\t{r.where()}\t'
                     f'data/{r.owner}.h\t{r.type}')
    return '\n'.join(lines) + '\n'


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--root', required=True, help='the source tree')
    parser.add_argument('--out', help='the folder for calls/<owner>.h, data/<owner>.h, marked/ and guest_symbols.tsv')
    parser.add_argument('--owners', required=True, help='the owners, separated by commas')
    parser.add_argument('--scan', action='append', default=[], help='a folder whose sources the call check reads')
    parser.add_argument('--stamp', help='touched after a successful run')
    args = parser.parse_args()

    root = os.path.abspath(args.root)
    owners = owners_of(root, [o for o in args.owners.split(',') if o])
    sources = Sources(root)
    faults = Faults()
    rows, data_rows = collect(root, owners, sources, faults)
    headers = find_prototypes(owners, rows, sources)
    check_rows(rows, faults)
    check_prototypes(rows, faults)
    check_data_rows(rows, data_rows, section_ranges(root), faults)
    scanned = []
    for folder in args.scan:
        scanned += sources_below(os.path.join(root, folder), skip_tests=False)
    scan_calls(scanned, rows, sources, faults)
    scan_guest_code(scanned, rows, headers, sources, faults)
    scan_constants(scanned, rows, data_rows, sources, faults)
    if faults:
        for line in faults.lines():
            print(line, file=sys.stderr)
        return 1
    if args.out:
        for owner in owners:
            write_if_changed(os.path.join(args.out, 'calls', owner.name + '.h'), owner_header(owner.name, rows))
            write_if_changed(os.path.join(args.out, 'data', owner.name + '.h'), data_header(owner.name, data_rows))
        write_marked_headers(os.path.abspath(args.out), headers, rows)
        write_if_changed(os.path.join(args.out, 'guest_symbols.tsv'), table(rows, data_rows))
    if args.stamp:
        with open(args.stamp, 'w', encoding='utf-8') as f:
            f.write('')
    return 0


if __name__ == '__main__':
    sys.exit(main())
