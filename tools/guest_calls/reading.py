"""How the guest-call generator (make_guest_calls.py) reads C++.

A source is read as the compiler's first phases leave it: the lines a backslash ends
joined to the next, comments blanked and, in one form, the contents of literals too,
every form keeping the offsets of the joined text and the lines of the file. Each pattern
below says which C++ it matches. On that text the generator reads

- the directives (a '#' first on its line), which the rules judge one by one;
- the declarations: the registrations of guest functions and data rows, which it reads
  in full or reports as unread, and the section names they use;
- the prototypes of the owners' public headers, which give the typed calls;
- the declarators of guest functions and the scopes they stand in;
- what the macros defined in guest code make where they paste names or build
  declarations: their expansions, read as the preprocessor would expand them.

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
# prototypes; the game's table of sections.
GUEST_FOLDER = 'guest'
TOOLKIT_INCLUDE = 'guest/common/include'
SECTION_INCLUDES = (TOOLKIT_INCLUDE, 'vivezuzor/core/include')
PENDING_FOLDER = 'guest/common/include/guest/pending'
RUNTIME_OWNER = 'vivezuzor'
RUNTIME_NATIVES = 'vivezuzor/start/src/natives'
RUNTIME_INCLUDE = 'vivezuzor/start/include'
SECTION_ROWS = 'guest/common/data/code_sections.inc'
# The files read: sources, headers and the data rows the toolkit's headers include.
SOURCE_SUFFIXES = ('.cpp', '.h', '.inc')

# --- The text as the compiler's first phases leave it ---

# A backslash at the end of a line (spaces may follow it), which joins the line to the
# next before anything else reads the text, inside a comment, a literal or a directive.
SPLICE = re.compile(r'\\[ \t\f\v]*\r?\n')
# A comment, a string literal (a raw one to its own delimiter) or a character literal (a
# quote after a letter or digit is a digit separator, but for a literal's prefix u8, u,
# U or L). The lookahead first lets the scan skip at once what starts none of them.
COMMENT_OR_LITERAL = re.compile(
    r'(?=[/"\'uULR])(?:'
    r'//[^\n]*|/\*.*?(?:\*/|\Z)'
    r'|(?<![\w])(?:u8|[uUL])?R"([^()\\ \t\n]{0,16})\(.*?\)\1"'
    r'|"(?:\\.|[^"\\\n])*"?'
    r"|(?:(?<![\w'])(?:u8|[uUL])(?=')|(?<![0-9A-Za-z_]))'(?:\\.|[^'\\\n])*'?)", re.S)
NOT_NEWLINE = re.compile(r'[^\n]')
# A directive: '#' (or its digraph '%:') first on its line, after blanks and comments.
DIRECTIVE = re.compile(r'^[ \t]*(?:#|%:)[^\n]*', re.M)
# The directive's name ('define', 'pragma', 'include', ...) or the digits of a line
# marker ('# 1 "file" 3'), and what follows it.
DIRECTIVE_PARTS = re.compile(r'[ \t]*(?:#|%:)[ \t]*(\w*)[ \t]*(.*)', re.S)
# What an include directive names: a path in quotes or in angle brackets.
INCLUDE_PATH = re.compile(r'\s*(?:"([^"]*)"|<([^>]*)>)')


def blank(text):
    return NOT_NEWLINE.sub(' ', text) if '\n' in text else ' ' * len(text)


def splice_lines(text):
    """The text with its backslash-newlines joined, and the offset in the joined text of
    each line they joined (for the file's own line numbers)."""
    joined, splices, last, length = [], [], 0, 0
    for m in SPLICE.finditer(text):
        segment = text[last:m.start()]
        joined.append(segment)
        length += len(segment)
        splices.append(length)
        last = m.end()
    joined.append(text[last:])
    return ''.join(joined), splices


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
    """Blanks the preprocessor's lines, keeping offsets."""
    return DIRECTIVE.sub(lambda m: blank(m.group(0)), text)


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


def argument_spans(text, start=0, end=None):
    """Where the items of a parenthesised list (its text from `start` to `end`) lie, at its
    own level: commas inside brackets, braces and template arguments stay in their item."""
    end = len(text) if end is None else end
    found, depth, first = [], 0, start
    for i in range(start, end + 1):
        c = text[i] if i < end else ','
        if c in '(<[{':
            depth += 1
        elif c in ')>]}':
            depth -= 1
        elif c == ',' and depth == 0:
            found.append((first, i))
            first = i + 1
    return found


def split_arguments(text):
    """A parenthesised list's items at its own level, each stripped."""
    return [text[a:b].strip() for a, b in argument_spans(text)]


class Directive:
    """A directive of a source: where it starts and ends, its name (or a line marker's
    digits) and its text after the name (from `rest_offset` on), with its literals (`rest`)
    and with their contents blanked (`bare_rest`)."""

    def __init__(self, offset, end, name, rest_offset, rest, bare_rest):
        self.offset, self.end, self.name = offset, end, name
        self.rest_offset, self.rest, self.bare_rest = rest_offset, rest, bare_rest


class Source:
    """One file, read once: its text with the lines a backslash ends joined (`text`), its
    comments blanked (`code`), its literals blanked too (`bare`) and its preprocessor
    lines blanked from either (`code_statements`, `statements`); every form keeps the
    offsets of `text`, and `line` gives the file's own line of an offset."""

    def __init__(self, root, path):
        self.path = path
        self.rel = os.path.relpath(path, root)
        self.key = self.rel.replace(os.sep, '/')
        self.parts = self.rel.split(os.sep)
        self.text, self.splices = splice_lines(read(path))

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
    def directives(self):
        """Every directive, read from the text with its literals blanked (`rest` from the
        text that keeps them, for an include's path)."""
        found = []
        for m in DIRECTIVE.finditer(self.bare):
            parts = DIRECTIVE_PARTS.match(self.code, m.start(), m.end())
            bare = DIRECTIVE_PARTS.match(self.bare, m.start(), m.end())
            found.append(Directive(m.start(), m.end(), bare.group(1), bare.start(2), parts.group(2), bare.group(2)))
        return found

    @functools.cached_property
    def declarators(self):
        """Every guest-function declarator of the file."""
        return declarators_in(self.statements)

    def line(self, offset):
        return self.text.count('\n', 0, offset) + bisect.bisect_right(self.splices, offset) + 1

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
            if f.endswith(SOURCE_SUFFIXES):
                found.append(os.path.join(directory, f))
    return found


# --- Scopes ---

# A namespace's opening ('namespace game {', 'namespace game::inner {', an anonymous
# 'namespace {'), or a brace.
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
# the guest memory base as its first parameter's type, `name(guest::Rdram` or
# `name(uint8_t*`. A call passes the base itself (rdram, script.rdram()), so a call does
# not match.
DECLARATOR_TAIL = r'\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\b'
DECLARATOR = re.compile(r'(?<![\w.:>~])(\w+)\s*\(' + DECLARATOR_TAIL)
DECLARATOR_AFTER = re.compile(r'\s*\(' + DECLARATOR_TAIL)
# What ends a declarator's return type: a name, a pointer or reference, a template's
# closing bracket, a decltype's or an attribute's closing parenthesis.
RETURN_TYPE_BEFORE = re.compile(r'[\w*&>)]\s*$')
# A prototype in a public header, which gives a declared function its typed call: a name,
# then the guest memory base as its first parameter, named or not, then ',' or ')'.
PROTOTYPE = re.compile(r'\b(\w+)\s*\(\s*(?:::)?(?:guest::)?(?:Rdram|uint8_t\s*\*)\s*\w*\s*[,)]')
# What follows a parameter list: qualifiers and a trailing return type, then ';' (a
# prototype), '{' (a definition) or anything else (an expression).
AFTER_PARAMETERS = re.compile(r'\s*(?:(?:noexcept|const|override)\b\s*)*(?:->[^;{]*)?(.)', re.S)
# A parameter's tokens: names (qualified), pointer and reference marks, an ellipsis.
PARAMETER_TOKEN = re.compile(r'[A-Za-z_][\w:]*|[*&]+|\.\.\.')
IDENTIFIER = re.compile(r'[A-Za-z_]\w*')
# The qualifier that ends the text before a name: `::`, `game::`, `::game::inner::`.
QUALIFIER = re.compile(r'((?:::)?(?:\w+\s*::\s*)*)$')


def parameters_of(text, match):
    """A declarator's parameter list (its text within the parentheses) and what follows it:
    ';' (a prototype), '{' (a definition) or the next character (an expression)."""
    opening = text.index('(', match.end(1))
    closing = closing_parenthesis(text, opening)
    m = AFTER_PARAMETERS.match(text[closing:closing + 200])
    return text[opening + 1:closing - 1], m.group(1) if m else ''


def parameter_types(parameters):
    """The types of a parameter list, its names and default values left out, each type's
    names without their namespaces (guest::Rdram and uint8_t* alike as Rdram): a second
    declaration of a function has the same, an overload others."""
    types = []
    for parameter in split_arguments(parameters):
        tokens = PARAMETER_TOKEN.findall(parameter.split('=')[0])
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


def declarators_in(text, offset=None):
    """Every guest-function declarator of a text; at `offset` each, when given (the text is
    an expansion made there)."""
    found = []
    for m in DECLARATOR.finditer(text):
        parameters, follows = parameters_of(text, m)
        found.append(Declarator(m.group(1), m.start(1) if offset is None else offset, follows, parameters))
    return found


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

# The macros that declare a row of the symbol table, each with the forms of its arguments
# in order: a section's name, the address (a literal of eight hexadecimal digits or a
# constant of the owner), the function's name, a string (an entry's name), an entry (the
# address of a function or of a template's instance), a size, a data row's type (the rest
# of the list).
REGISTRATION_ARGUMENTS = {
    'GUEST_FUNCTION': ('section', 'address', 'name'),
    'GUEST_NATIVE': ('section', 'address', 'name'),
    'GUEST_NATIVE_AS': ('section', 'address', 'name', 'call'),
    'GUEST_SCRIPT_NATIVE': ('section', 'address', 'name'),
    'GUEST_ENTRY': ('section', 'address', 'string', 'entry', 'size'),
    'GUEST_PENDING': ('section', 'address', 'name'),
    'GUEST_DATA': ('section', 'literal', 'name', 'type'),
}
# A registration macro's name where it stands in code.
REGISTRATION_NAME = re.compile(r'\b(' + '|'.join(sorted(REGISTRATION_ARGUMENTS, key=len, reverse=True)) + r')\b')
ARGUMENT_FORMS = {
    'section': re.compile(r'(?:::)?(?:\w+::)*[A-Za-z_]\w*'),
    'address': re.compile(r'0x[0-9A-Fa-f]{8}u?|(?:::)?(?:\w+::)*k\w*'),
    'literal': re.compile(r'0x[0-9A-Fa-f]{8}u?'),
    'name': re.compile(r'[A-Za-z_]\w*'),
    'call': re.compile(r'[A-Za-z_]\w*'),
    'string': re.compile(r'"[^"\\]*"'),
    'entry': re.compile(r'&\s*(?:::)?(?:\w+::)*\w+(?:<[\w\s:,]*>)?'),
    'size': re.compile(r'0x[0-9A-Fa-f]+|\d+|(?:::)?(?:\w+::)*\w+'),
    'type': re.compile(r'[^;{}()]+'),
}
# The arguments of a registration of three as nearly all are written, which need no
# further reading: `(kSection, 0x80240000, name)`.
PLAIN_REGISTRATION = re.compile(r'\s*\(\s*((?:::)?(?:\w+::)*[A-Za-z_]\w*)\s*,\s*(0x[0-9A-Fa-f]{8}u?)\s*,'
                                r'\s*([A-Za-z_]\w*)\s*\)')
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


class Registration:
    """A registration macro where it stands in a source: its macro, its arguments by form
    (None where they cannot be read as its forms), its arguments as written and its text."""

    def __init__(self, source, offset, kind, arguments, written, text):
        self.source, self.offset, self.kind = source, offset, kind
        self.arguments, self.written, self.text = arguments, written, text

    def subject(self):
        """What it registers, as far as it can be read: its function's or data row's name."""
        forms = REGISTRATION_ARGUMENTS[self.kind]
        for form in ('name', 'string'):
            if form in forms and forms.index(form) < len(self.written):
                name = self.written[forms.index(form)]
                if ARGUMENT_FORMS[form].fullmatch(name):
                    name = name.strip('"')
                    return f'the data row {name}' if self.kind == 'GUEST_DATA' else name
        return f'the registration {self.text}'

    def where(self):
        return f'{self.source.rel}:{self.source.line(self.offset)}'


def registrations_in(source):
    """Every registration macro in a source's code (comments, literals and directives
    aside), its arguments read in full by their forms, or None where any is not of its
    form (an entry's name, a string, read from the text that keeps literals)."""
    bare, code = source.statements, source.code_statements
    found = []
    for m in REGISTRATION_NAME.finditer(bare):
        kind = m.group(1)
        forms = REGISTRATION_ARGUMENTS[kind]
        plain = PLAIN_REGISTRATION.match(bare, m.end()) if len(forms) == 3 else None
        if plain:
            arguments = list(plain.groups())
            found.append(Registration(source, m.start(), kind, dict(zip(forms, arguments)), arguments,
                                      f'{kind}({", ".join(arguments)})'))
            continue
        opening = bare.find('(', m.end())
        if opening < 0 or bare[m.end():opening].strip():
            found.append(Registration(source, m.start(), kind, None, [], kind))
            continue
        closing = closing_parenthesis(bare, opening)
        arguments = [' '.join(code[a:b].split()) for a, b in argument_spans(bare, opening + 1, closing - 1)]
        if forms[-1] == 'type' and len(arguments) > len(forms):
            arguments = arguments[:len(forms) - 1] + [', '.join(arguments[len(forms) - 1:])]
        read = None
        if len(arguments) == len(forms) and all(ARGUMENT_FORMS[f].fullmatch(a) for f, a in zip(forms, arguments)):
            read = dict(zip(forms, arguments))
        found.append(Registration(source, m.start(), kind, read, arguments, ' '.join(code[m.start():closing].split())))
    return found


def section_numbers_of(root, owners, sources):
    """Every section's name the owners and the toolkit's and runtime core's headers give,
    with its number."""
    numbers = {}
    paths = [path for owner in owners for path in owner.sources]
    for include in SECTION_INCLUDES:
        paths += sources_below(os.path.join(root, include))
    for path in dict.fromkeys(paths):
        source = sources.get(path)
        if 'SECTION' not in source.text and 'SectionNumber' not in source.text:
            continue
        for m in SECTION.finditer(source.code_statements):
            name, number = (m.group(1), m.group(2)) if m.group(1) else (m.group(3), m.group(4))
            numbers[name] = int(number)
    return numbers


class Declarations:
    """What the owners' sources declare: the function rows, the data rows, and the
    registrations that could not be read (each with what it lacks)."""

    def __init__(self):
        self.rows, self.data_rows, self.unread = [], [], []  # unread: [(registration, what)]


def collect(root, owners, sources):
    """Reads every registration of the owners' sources into its row."""
    section_numbers = section_numbers_of(root, owners, sources)
    found = Declarations()
    for owner in owners:
        constants = {}
        for path in owner.sources:
            for m in CONSTANT.finditer(sources.get(path).code):
                constants.setdefault(m.group(1), int(m.group(2), 16))
        for path in owner.sources:
            source = sources.get(path)
            if 'GUEST_' not in source.text:
                continue
            for registration in registrations_in(source):
                read_registration(registration, owner, section_numbers, constants, found)
    return found


def read_registration(registration, owner, section_numbers, constants, found):
    source, kind, arguments = registration.source, registration.kind, registration.arguments
    if arguments is None:
        found.unread.append((registration, None))
        return
    line = source.line(registration.offset)
    section_name = arguments['section'].split('::')[-1]
    if kind == 'GUEST_DATA':
        section = None if section_name == 'kNoSection' else section_numbers.get(section_name, -1)
        if section == -1:
            found.unread.append((registration, 'its section'))
            return
        row = Row(kind, section, int(arguments['literal'].rstrip('u'), 16), arguments['name'], None, source.rel, line)
        row.owner = owner.name
        row.type = arguments['type']
        found.data_rows.append(row)
        return
    section = section_numbers.get(section_name)
    address_text = arguments['address'].rstrip('u')
    address = int(address_text, 16) if address_text.startswith('0x') else constants.get(address_text.split('::')[-1])
    name = arguments.get('name') or arguments['string'].strip('"')
    if section is None or address is None:
        found.unread.append((registration, 'its section' if section is None else 'its address'))
        return
    row = Row(kind, section, address, name, source.scopes.namespace(registration.offset), source.rel, line,
              registration.offset)
    row.call_name = arguments.get('call') or row.name
    row.owner = owner.name
    found.rows.append(row)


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

# The toolkit's switch that silences the mark of whatever it holds: `GUEST_HOST_FORM(...)`.
HOST_FORM_MACRO = re.compile(r'\bGUEST_HOST_FORM\b')
# The pragma operator, `_Pragma("...")`, which a macro may hold where no directive can be.
PRAGMA_OPERATOR = re.compile(r'\b_Pragma\b')
# A reserved name: two underscores, then any name.
RESERVED_NAME = re.compile(r'(?<![\w])__\w+')
# What binds a declaration to a linker symbol: the asm keyword in its spellings (a label
# `f(...) asm("_ZN...")`, a statement), a mangled name (`_ZN4game...`), and an attribute
# that names a symbol by a string (`alias("...")`, `weakref("...")`, `ifunc`, `symver`, in
# GNU or standard spelling).
SYMBOL_NAME = re.compile(r'\b(asm|__asm|__asm__)\b|\b(_Z\w*)'
                         r'|\b((?:__)?(?:alias|weakref|ifunc|symver)(?:__)?)\s*\(\s*"')
ASM_KEYWORDS = ('asm', '__asm', '__asm__')
# Words one of which a text holds wherever SYMBOL_NAME matches in it.
SYMBOL_WORDS = ('asm', '_Z', 'alias', 'weakref', 'ifunc', 'symver')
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
# A second name for a data address: a constant of a declaration (constexpr or const, any
# of its declarators) whose value is a guest address literal.
CONSTANT_STATEMENT = re.compile(r'\b(?:constexpr|const)\b[^;{}()]*?\bk\w+\s*(?:=|\{)[^;]*;', re.S)
ADDRESS_CONSTANT = re.compile(r'\b(k\w+)\s*(?:=\s*|\{\s*)(0x8[0-9A-Fa-f]{7})u?\b')

# --- What the macros of guest code make ---

# A macro's definition, `define NAME replacement` or `define NAME(parameters) replacement`
# (a parameter list's parenthesis touches the name), as a directive's name and rest.
DEFINITION = re.compile(r'([A-Za-z_]\w*)(\([^)]*\))?(.*)', re.S)
# A preprocessing token as the expansion reads it, in text whose literals are blanked: a
# name, a number (digit separators and exponents in it), a literal, the paste operator
# '##' and the stringizing '#' (or their digraphs '%:%:' and '%:'), '::' and '->', else one
# character.
PP_TOKEN = re.compile(r'[A-Za-z_]\w*|\.?\d(?:[eEpP][+-]|[\w.\'])*|"[^"]*"|\'[^\']*\'|##|%:%:|#|%:|::|->|\S')
PASTE = ('##', '%:%:')
STRINGIZE = ('#', '%:')
# A replacement's paste operator as the expansion carries it (one an argument brings is no
# operator).
PASTING = '\0##'

# How many replacements one expansion makes at most (a bound only a runaway reaches).
EXPANSION_BUDGET = 10000


class Macro:
    """A macro guest code defines: its parameters (None for an object-like macro), whether
    its last one takes the rest of the arguments, its replacement's tokens and its file."""

    def __init__(self, name, parameters, variadic, body, source):
        self.name, self.parameters, self.variadic, self.body = name, parameters, variadic, body
        self.source = source

    def makes_names(self):
        """Whether its replacement can make a declaration the text does not spell out: it
        pastes, puts a parameter before a parenthesis (a declarator's name), or declares
        a guest function itself."""
        body = self.body
        if any(t in PASTE for t in body):
            return True
        parameters = set(self.parameters or ())
        if any(t in parameters and u == '(' for t, u in zip(body, body[1:])):
            return True
        return bool(DECLARATOR.search(spell(body)))


def spell(tokens):
    """Tokens as text the patterns above read (no blanks around '::')."""
    return re.sub(r'\s*::\s*', '::', ' '.join(tokens))


class Expansion:
    """A macro's expansion where it is invoked: the tokens it makes, and the names that
    pasting made among them."""

    def __init__(self, source, offset, tokens, pasted):
        self.source, self.offset = source, offset
        self.tokens, self.pasted = tokens, pasted

    def declarators(self):
        return declarators_in(spell(self.tokens), self.offset)


class Macros:
    """The macros the guest code defines (the registration macros aside, which the
    generator reads where they are invoked), and their expansions."""

    def __init__(self, sources, excluded):
        self.by_name = {}  # name -> [Macro], in the order read
        for source in sources:
            for directive in source.directives:
                definition = DEFINITION.match(directive.bare_rest) if directive.name == 'define' else None
                if definition is None or definition.group(1) in excluded:
                    continue
                name, parameter_text, replacement = definition.groups()
                parameters, variadic = None, False
                if parameter_text is not None:
                    parameters = [p.strip() for p in parameter_text[1:-1].split(',') if p.strip()]
                    variadic = bool(parameters) and parameters[-1].endswith('...')
                    if variadic:
                        parameters[-1] = parameters[-1][:-3].strip() or '__VA_ARGS__'
                macro = Macro(name, parameters, variadic, PP_TOKEN.findall(replacement), source)
                self.by_name.setdefault(name, []).append(macro)
        self.making = self.macros_that_make_names()
        self.invocation = re.compile(r'\b(?:' + '|'.join(sorted(self.making)) + r')\b') if self.making else None
        self.any_invocation = re.compile(r'\b(?:' + '|'.join(sorted(self.by_name)) + r')\b') if self.by_name else None

    def macros_that_make_names(self):
        """The names of the macros that make names themselves or through a macro that does."""
        making = {name for name, macros in self.by_name.items() if any(m.makes_names() for m in macros)}
        while True:
            more = {name for name, macros in self.by_name.items() if name not in making and
                    any(t in making for m in macros for t in m.body)}
            if not more:
                return making
            making |= more

    def resolve(self, name):
        """The name a declarator spelled with an object-like macro declares (the macro's
        last name, through a chain of them: `#define RUN alpha_run`, `#define HEAD int32_t
        alpha_run`), else the name itself."""
        seen = set()
        while name in self.by_name and name not in seen:
            seen.add(name)
            macro = self.by_name[name][0]
            if macro.parameters is not None or not macro.body or not IDENTIFIER.fullmatch(macro.body[-1]):
                break
            name = macro.body[-1]
        return name

    def expansions(self, source):
        """The expansion of every invocation, in the source's code, of a macro that makes
        names (each of its definitions, where the guest code defines it more than once)."""
        if self.invocation is None or not any(name in source.text for name in self.making):
            return []
        text = source.statements
        found = []
        for m in self.invocation.finditer(text):
            name = m.group(0)
            end = m.end()
            opening = re.compile(r'\s*\(').match(text, end)
            if opening:
                end = closing_parenthesis(text, opening.end() - 1)
            tokens = [(t, frozenset()) for t in PP_TOKEN.findall(text[m.start():end])]
            for macro in self.by_name[name]:
                arguments = None
                if macro.parameters is not None:
                    if not opening:
                        continue
                    arguments, _ = self.arguments_of(tokens, 1)
                pasted, budget = set(), [EXPANSION_BUDGET]
                made = self.substitute(macro, arguments, source, pasted, budget)
                expanded = self.expand([(t, h | {name}) for t, h in made], source, pasted, budget)
                found.append(Expansion(source, m.start(), [t for t, _ in expanded], pasted))
        return found

    def invocations(self, source):
        """The expansion of every invocation of a macro of guest code in the source's code,
        by the source's own definition of it (else the first): (offset, tokens), an
        invocation in another's arguments expanded with it."""
        if self.any_invocation is None:
            return []
        text = source.statements
        found, end = [], 0
        for m in self.any_invocation.finditer(text):
            if m.start() < end:
                continue
            macro = self.chosen(m.group(0), source)
            end = m.end()
            opening = re.compile(r'\s*\(').match(text, end)
            if macro.parameters is not None:
                if not opening:
                    continue
                end = closing_parenthesis(text, opening.end() - 1)
            tokens = [(t, frozenset()) for t in PP_TOKEN.findall(text[m.start():end])]
            expanded = self.expand(tokens, source, set(), [EXPANSION_BUDGET])
            found.append((m.start(), [t for t, _ in expanded]))
        return found

    def chosen(self, name, source):
        """The definition of a name an expansion uses: the source's own, else the first."""
        macros = self.by_name[name]
        for macro in macros:
            if macro.source is source:
                return macro
        return macros[0]

    def expand(self, tokens, source, pasted, budget):
        """The tokens with every macro invocation replaced and rescanned, each token with
        the names whose expansions made it (which it is not expanded by again)."""
        tokens = list(tokens)
        i = 0
        while i < len(tokens):
            name, hidden = tokens[i]
            if name not in self.by_name or name in hidden or budget[0] <= 0:
                i += 1
                continue
            macro = self.chosen(name, source)
            end = i + 1
            arguments = None
            if macro.parameters is not None:
                if end >= len(tokens) or tokens[end][0] != '(':
                    i += 1
                    continue
                arguments, end = self.arguments_of(tokens, end)
            budget[0] -= 1
            made = self.substitute(macro, arguments, source, pasted, budget)
            tokens[i:end] = [(t, h | hidden | {name}) for t, h in made]
        return tokens

    @staticmethod
    def arguments_of(tokens, opening):
        """The arguments of an invocation whose '(' is at `opening`, and the index after
        its ')'."""
        arguments, current, depth, i = [], [], 0, opening
        while i < len(tokens):
            t = tokens[i][0]
            if t == '(':
                depth += 1
                if depth > 1:
                    current.append(tokens[i])
            elif t == ')':
                depth -= 1
                if depth == 0:
                    arguments.append(current)
                    return arguments, i + 1
                current.append(tokens[i])
            elif t == ',' and depth == 1:
                arguments.append(current)
                current = []
            else:
                current.append(tokens[i])
            i += 1
        arguments.append(current)
        return arguments, i

    def substitute(self, macro, arguments, source, pasted, budget):
        """A macro's replacement with its arguments in: stringized after '#', as written
        beside '##', expanded elsewhere; then the pastes made."""
        parameters = {p: n for n, p in enumerate(macro.parameters or ())}
        if macro.variadic and arguments is not None:
            last = len(macro.parameters) - 1
            if len(arguments) > last:
                rest = []
                for n, argument in enumerate(arguments[last:]):
                    rest += ([(',', frozenset())] if n else []) + argument
                arguments = arguments[:last] + [rest]

        def argument(name):
            n = parameters[name]
            return arguments[n] if arguments is not None and n < len(arguments) else []

        body, out, i = macro.body, [], 0
        while i < len(body):
            t = body[i]
            if t in STRINGIZE and i + 1 < len(body) and body[i + 1] in parameters:
                out.append(('""', frozenset()))
                i += 2
                continue
            if t in parameters:
                beside_paste = (i + 1 < len(body) and body[i + 1] in PASTE) or (i > 0 and body[i - 1] in PASTE)
                value = argument(t)
                out += value if beside_paste else self.expand(value, source, pasted, budget)
                if beside_paste and not value:
                    out.append(('', frozenset()))  # a placemarker
            else:
                out.append((PASTING if t in PASTE else t, frozenset()))
            i += 1
        joined = []
        i = 0
        while i < len(out):
            if out[i][0] == PASTING and joined and i + 1 < len(out):
                left = joined.pop()
                spelling = left[0] + out[i + 1][0]
                made = PP_TOKEN.findall(spelling) or ['']
                pasted.update(t for t in made if IDENTIFIER.fullmatch(t))
                joined += [(t, left[1]) for t in made]
                i += 2
                continue
            joined.append(out[i])
            i += 1
        return [t for t in joined if t[0] and t[0] != PASTING]


# --- The functions bound where an overlay's records name them ---

# A registered entry a source instantiates: `guest::entry<&name>` (`::guest::entry`, the
# name qualified or not), as a source writes it or the tokens of an expansion spell it.
ENTRY_INSTANCE = re.compile(r'(?<![\w:])(?:::\s*)?guest::entry\s*<\s*&\s*((?:::)?(?:\w+::)*\w+)\s*>')


class BoundEntry:
    """A function only an overlay's records name, registered by the entry its binding file
    instantiates: its name, its namespace, its owner and where the entry stands."""

    def __init__(self, name, namespace, owner, path, line):
        self.name, self.namespace, self.owner, self.path, self.line = name, namespace, owner, path, line

    def where(self):
        return f'{self.path}:{self.line}'

    def host(self):
        return (self.namespace + '::' if self.namespace else '') + self.name


def entries_in(source, macros):
    """Each registered entry a source instantiates, in its code or in the expansion of a
    macro of guest code it invokes (at the invocation): (offset, the name as written)."""
    found = [(m.start(), m.group(1)) for m in ENTRY_INSTANCE.finditer(source.statements)]
    for offset, tokens in macros.invocations(source):
        found += [(offset, m.group(1)) for m in ENTRY_INSTANCE.finditer(spell(tokens))]
    return sorted(found)


def bound_entries(owners, sources, macros, bindings, rows):
    """The functions that the binding files of the owners (`bindings`, by path from the
    root) bind where an overlay's records name them: each one whose entry such a file
    instantiates and that no row declares (a declared function is bound as what the lookup
    holds at its address), once a file, at its first entry. An unqualified name is the
    enclosing namespace's."""
    declared = {row.host() for row in rows}
    found = []
    for owner in owners:
        for path in owner.sources:
            source = sources.get(path)
            if source.key not in bindings:
                continue
            seen = set()
            for offset, written in entries_in(source, macros):
                if '::' in written:
                    namespace, _, name = written.lstrip(':').rpartition('::')
                else:
                    namespace = '::'.join(name for kind, name in source.scopes.at(offset) if kind == 'namespace')
                    name = written
                bound = BoundEntry(name, namespace, owner.name, source.rel, source.line(offset))
                if bound.host() not in declared and bound.host() not in seen:
                    seen.add(bound.host())
                    found.append(bound)
    return found
