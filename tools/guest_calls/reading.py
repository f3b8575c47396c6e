"""How the guest-call generator (make_guest_calls.py) reads C++.

A source is read once: its comments blanked and, in one form, the contents of its literals
too, every form keeping the offsets and lines of the file, the preprocessor's lines told
apart from the code. Each pattern below says which C++ it matches. On that text the
generator reads the declarations (the registrations of guest functions and data rows, and
the section names they use), the prototypes of the owners' public headers, which give the
typed calls, and the declarators of guest functions with the scopes they stand in.

Nothing here decides what is a fault: the checks of rules.py do.
"""

import bisect
import functools
import os
import re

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
SECTION_ROWS = 'guest/common/data/code_sections.inc'

# --- The text ---

# Comments and literals, blanked before any pattern reads a source: a character literal
# starts at a quote that does not follow a letter or digit (a digit separator does).
COMMENT_OR_LITERAL = re.compile(r'//[^\n]*|/\*.*?(?:\*/|\Z)|"(?:\\.|[^"\\])*"?|(?<![0-9A-Za-z])\'(?:\\.|[^\'\\])*\'?',
                                re.S)
NOT_NEWLINE = re.compile(r'[^\n]')
# A directive and the lines a backslash continues it on.
DIRECTIVE = re.compile(r'^[ \t]*#(?:[^\n]*\\\n)*[^\n]*', re.M)
# An include directive's quoted path, `#include "alpha/alpha.h"`.
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)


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


# --- Scopes ---

SCOPE = re.compile(r'\bnamespace\s+([\w:]*)\s*\{|[{}]')
# What the text before a brace says it opens: a function's body (after its parameters, a
# qualifier or another block), an initialiser (after an operator or an opening bracket),
# else a class, union or enumeration (after its name, a base or a template argument).
BODY_BEFORE = re.compile(r'(?:[)\];}]|\b(?:const|noexcept|override|mutable|else|do|try))\s*$')
INITIALISER_BEFORE = re.compile(r'(?:[=,({\[?<]|\breturn)\s*$')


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


# --- Declarators and prototypes ---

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
# The qualifier that ends the text before a name: `::`, `game::`, `::game::inner::`.
QUALIFIER = re.compile(r'((?:::)?(?:\w+\s*::\s*)*)$')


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


class Declarator:
    """A guest function's declarator in a source: its name, where it is, what follows its
    parameters (';' for a prototype, '{' for a definition) and its parameter types."""

    def __init__(self, name, offset, follows, parameters):
        self.name, self.offset, self.follows = name, offset, follows
        self.parameters = parameters

    @functools.cached_property
    def types(self):
        return parameter_types(self.parameters)


# --- Owners ---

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


# --- Declarations ---

# A registration: `GUEST_FUNCTION(section, address, name)` and the other macros that
# declare a function row, GUEST_NATIVE_AS with its call name, GUEST_ENTRY with its name as
# a string.
REGISTRATION = re.compile(
    r'\b(GUEST_FUNCTION|GUEST_NATIVE_AS|GUEST_NATIVE|GUEST_SCRIPT_NATIVE|GUEST_ENTRY|GUEST_PENDING)\s*\(\s*([\w:]+)\s*,'
    r'\s*([\w:]+)\s*,\s*("[^"]*"|[\w:]+)(?:\s*,\s*(\w+)\s*\))?')
# A data row: `GUEST_DATA(section, address, name, type)`.
DATA = re.compile(r'\bGUEST_DATA\s*\(\s*([\w:]+)\s*,\s*([\w:]+)\s*,\s*(\w+)\s*,\s*([^()]*?)\s*\)')
NO_SECTION = 'kNoSection'
# A section's name: `GUEST_SECTION(kRoomA, 2)`, `GUEST_TEST_SECTION(kTest, 732, ...)` or
# `SectionNumber kMainSection{0}`.
SECTION = re.compile(r'\bGUEST_(?:TEST_)?SECTION\s*\(\s*(\w+)\s*,\s*(\d+)'
                     r'|\bSectionNumber\s+(\w+)\s*\{\s*(\d+)\s*\}')
# An owner's constant that a registration may name as its address: `kName = 0x...`.
CONSTANT = re.compile(r'\b(k\w+)\s*=\s*(0x[0-9A-Fa-f]+)u?\b')
# A row of the game's table of sections: number, family, cartridge start, size, address.
SECTION_ROW = re.compile(r'^SECTION_ROW\(\s*(\d+),\s*(\w+),\s*\w+,\s*(\w+),\s*(\w+)', re.M)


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


class Declarations:
    """What the owners' sources declare: the function rows, the data rows, and the
    registrations that could not be read (each where it is and why)."""

    def __init__(self):
        self.rows, self.data_rows, self.unread = [], [], []  # unread: [(file:line, text)]


def parse_address(text, constants):
    if text.startswith('0x'):
        return int(text, 16)
    return constants.get(text.split('::')[-1])


def collect(root, owners, sources):
    """Reads every registration of the owners' sources into its row."""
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

    found = Declarations()
    rows, data_rows = found.rows, found.data_rows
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
                section = section_numbers.get(section_text.split('::')[-1])
                address = parse_address(address_text, constants)
                if section is None or address is None:
                    found.unread.append((f'{rel}:{line}', f'cannot read the section or address of {name}'))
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
                    found.unread.append((f'{rel}:{line}', f'cannot read the section or address of the data row {name} '
                                                          '(a section name and the address as a literal)'))
                    continue
                row = Row('GUEST_DATA', section, int(literal.group(1), 16), name, None, rel, line)
                row.owner = owner.name
                row.type = ' '.join(type_text.split())
                data_rows.append(row)
    return found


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


class Header:
    """A public header of an owner: its file, its include path and the qualified names of
    the guest functions' declarators it holds, in their order."""

    def __init__(self, owner, path, include):
        self.owner, self.path, self.include = owner, path, include
        self.declared = []
        self.types = {}  # qualified name -> parameter types of the prototype that gives its call


SCRIPT_NATIVE_HEADER = 'script_interpreter/native.h'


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


# --- What the checks look for, in text whose comments and literals are blanked ---

# An untyped call, `guest::call<...>(` or `guest::call(`.
UNTYPED_CALL = re.compile(r'\bguest::call\s*[<(]')
# A literal guest address as a call target: `call_pointer<...>(rdram, 0x8...` or
# `get_function(0x8...` (through a cast to int32_t or not).
LITERAL_TARGET = re.compile(
    r'\b(?:call_pointer\s*<[^;]*?>\s*\(\s*\w+\s*,|get_function\s*\(\s*(?:static_cast\s*<\s*int32_t\s*>\s*\(\s*)?)'
    r'\s*0x[89][0-9A-Fa-f]{7}')
# A call object, `call::name`.
PENDING_USE = re.compile(r'\bcall::(\w+)\b')
# The text of a pending row up to the name that ends it: `GUEST_PENDING(section, address, `.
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
# A second name for a data address: a constant of a declaration (constexpr or const, any
# of its declarators) whose value is a guest address literal.
CONSTANT_STATEMENT = re.compile(r'\b(?:constexpr|const)\b[^;{}()]*?\bk\w+\s*(?:=|\{)[^;]*;', re.S)
ADDRESS_CONSTANT = re.compile(r'\b(k\w+)\s*(?:=\s*|\{\s*)(0x8[0-9A-Fa-f]{7})u?\b')
