"""The rules the guest sources are held to, and the checks that hold them (make_guest_calls.py).

RULES, first, is the table: each rule's key (which every fault it finds names), what it
says, the check that enforces it and one refused example, which the tests run through the
generator. The tables the checks read follow it (the files that define the registration
macros, the one place of guest code that names a host form, the files that bind the
functions only an overlay's records name, the compiler's reserved names guest code may
use), then the checks themselves, in the order of the table: the declarations, the calls
in every source, what the marks of the public headers cannot see in guest code, what the
preprocessor could hide from the compiler's checks, the data rows.
"""

import os
import re

from reading import (ADDRESS_CONSTANT, ASM_KEYWORDS, CONSTANT_STATEMENT, DECLARATOR_AFTER, HOST_FORM_MACRO, IDENTIFIER,
                     INCLUDE_PATH, LITERAL_TARGET, PENDING_ROW_BEFORE, PENDING_USE, PRAGMA_OPERATOR, QUALIFIER,
                     REGISTRATION_ARGUMENTS, RESERVED_NAME, RETURN_TYPE_BEFORE, SECTION_ROWS, SYMBOL_NAME, SYMBOL_WORDS,
                     UNTYPED_CALL, blank, closing_parenthesis, registrations_in)


class Rule:
    """One rule the guest sources are held to: its key (which each fault names), what it
    says, the name of the check that enforces it, and one refused example: files that,
    added to EXAMPLE_TREE, break it, and the fault's text."""

    def __init__(self, key, says, check, example, refusal):
        self.key, self.says, self.check_name = key, says, check
        self.example, self.refusal = example, refusal

    @property
    def check(self):
        return globals()[self.check_name]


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
CALLER = 'guest/alpha/src/caller.cpp'

RULES = (
    # The declarations.
    Rule('readable-row',
         'Every registration is read: it names its section by a section\'s name, its address by a literal or a '
         'constant of its owner (a data row\'s by a literal) and its function by its name, each written out as its '
         'own argument. One the generator cannot read is refused, never passed by without its row.',
         'check_readable_rows',
         {'guest/alpha/src/more.cpp': 'namespace game {\nGUEST_FUNCTION(guest::kMainSection, kNowhere, alpha_more)\n}\n'},
         'more.cpp:2: cannot read the section or address of alpha_more'),
    Rule('pending-row-in-a-header',
         'A pending row stands in a header of its owner, after the prototype that types its callers.',
         'check_rows',
         {'guest/alpha/src/more.cpp': 'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n'},
         'more.cpp:1: a pending row belongs in a header of its owner'),
    Rule('one-function-per-address',
         'One guest address in one section is declared once.',
         'check_rows',
         {'guest/alpha/include/alpha/again.h': 'namespace game {\nvoid alpha_again(guest::Rdram rdram);\n}\n',
          'guest/alpha/src/second.cpp': 'namespace game {\nvoid alpha_again(guest::Rdram) {}\n'
                                        'GUEST_FUNCTION(guest::kMainSection, 0x80001000, alpha_again)\n}\n'},
         'second.cpp:3: 0x80001000 in section 0 is declared twice (alpha_run at guest/alpha/src/alpha.cpp:3, '
         'alpha_again)'),
    Rule('pending-row-until-declared',
         'A pending row goes once its function is declared, and never names a declared function at another '
         'address.',
         'check_rows',
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n',
          'guest/alpha/src/later.cpp': 'namespace game {\nvoid alpha_later(guest::Rdram) {}\n'
                                       'GUEST_FUNCTION(guest::kMainSection, 0x80001100, alpha_later)\n}\n'},
         'later.h:3: alpha_later at 0x80001100 in section 0 is declared at guest/alpha/src/later.cpp:3: delete the '
         'pending row'),
    Rule('one-pending-row-per-address',
         'One guest address in one section has one pending row.',
         'check_rows',
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\nvoid alpha_soon(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_soon)\n}\n'},
         'later.h:5: two pending rows for 0x80001100 in section 0'),
    Rule('pending-row-has-a-prototype',
         'A pending row follows its prototype in a public header of its owner.',
         'check_rows',
         {LATER_HEADER: 'namespace game {\nGUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n'},
         'later.h:2: the pending row alpha_later has no prototype in a header of alpha'),
    Rule('one-call-name-per-function',
         'A call name is one function\'s (a body at several addresses has one name per address, GUEST_NATIVE_AS).',
         'check_rows',
         {'guest/alpha/include/alpha/noop.h': 'namespace game {\nvoid alpha_noop(guest::Rdram rdram);\n}\n',
          'guest/alpha/src/noop.cpp': 'namespace game {\nvoid alpha_noop(guest::Rdram) {}\n'
                                      'GUEST_NATIVE_AS(guest::kMainSection, 0x80001200, alpha_noop, alpha_run)\n}\n'},
         'noop.cpp:3: the call name alpha_run is already the function at guest/alpha/src/alpha.cpp:3'),
    Rule('public-prototype',
         'A guest function (a script native aside, which has the one native signature) has its prototype in a '
         'public header of its owner, which gives it its typed call and its mark.',
         'check_prototypes',
         {'guest/alpha/src/more.cpp': 'namespace game {\nvoid alpha_more(guest::Rdram) {}\n'
                                      'GUEST_FUNCTION(guest::kMainSection, 0x80001100, alpha_more)\n}\n'},
         'more.cpp:3: the guest function alpha_more is registered without a prototype in a public header of alpha'),
    # The calls, in every source (tests included).
    Rule('no-untyped-call',
         'No source calls a guest function untyped (guest::call).',
         'scan_calls',
         {CALLER: 'namespace game {\nvoid alpha_call(guest::Rdram rdram) { guest::call<int32_t>(rdram, kAt); }\n}\n'},
         'caller.cpp:2: an untyped guest::call'),
    Rule('no-literal-call-target',
         'No source names a literal guest address as a call target.',
         'scan_calls',
         {'guest/alpha/tests/caller_test.cpp': 'void f(guest::Rdram rdram) {\n'
                                               '  guest::call_pointer<void()>(rdram, 0x80001000);\n}\n'},
         'caller_test.cpp:2: a literal guest address as a call target'),
    Rule('no-pending-call',
         'Code outside the tests names no pending row\'s call object: nothing is registered there.',
         'scan_calls',
         {LATER_HEADER: 'namespace game {\nvoid alpha_later(guest::Rdram rdram);\n'
                        'GUEST_PENDING(guest::kMainSection, 0x80001100, alpha_later)\n}\n',
          CALLER: 'namespace game {\nvoid alpha_call(guest::Rdram rdram) { call::alpha_later(rdram); }\n}\n'},
         'caller.cpp:2: calls the pending row alpha_later'),
    # What the marks of the public headers cannot see, in guest code outside the tests.
    Rule('public-header-by-include-path',
         'A public header is included by its include path, which finds its marked form.',
         'check_includes',
         {CALLER: '#include "../include/alpha/alpha.h"\n'},
         'caller.cpp:1: includes "../include/alpha/alpha.h" beside itself'),
    Rule('one-prototype',
         'A guest function has one prototype, in its owner\'s public header, where its mark follows it: none is '
         'written elsewhere, nor made by a macro of guest code (from a pasted name, a macro\'s argument or a name '
         'a macro stands for).',
         'check_second_prototypes',
         {'guest/alpha/src/private.h': 'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n}\n'},
         'private.h:2: declares the guest function alpha_run again (its prototype is in alpha/alpha.h)'),
    Rule('header-names-none-of-its-functions',
         'The public header that declares a guest function names it nowhere else: its mark follows the header.',
         'check_header_uses',
         {'guest/alpha/include/alpha/alpha.h':
          'namespace game {\nint32_t alpha_run(guest::Rdram rdram, float scale);\n'
          'inline int32_t alpha_twice(guest::Rdram rdram) { return 2 * alpha_run(rdram, 1.0f); }\n}\n'},
         'alpha.h:3: names the guest function alpha_run in the header that declares it'),
    Rule('named-before-registration',
         'Nothing names a guest function in its own source between its definition and its registration, which '
         'marks it from there on.',
         'check_before_registration',
         {'guest/alpha/src/native.cpp': 'namespace game {\n'
                                        'int32_t alpha_native(guest::Rdram rdram, ScriptInstance script, bool) {\n'
                                        '  return script.done() ? 2 : alpha_native(guest::Rdram(rdram), script, false);\n'
                                        '}\nGUEST_SCRIPT_NATIVE(guest::kMainSection, 0x80001100, alpha_native)\n}\n'},
         'native.cpp:3: names the guest function alpha_native by its host name before its registration'),
    # What the preprocessor could hide from the compiler's checks, in guest code outside the
    # tests and outside the definitions of the registration macros (REGISTRATION_MACROS).
    Rule('host-form-only-in-registrations',
         'Only the registration macros silence the marks or hide text from the compiler\'s checks: elsewhere guest '
         'code has no GUEST_HOST_FORM (but in its one place, HOST_FORM_PLACES), no pragma but #pragma once, no '
         '_Pragma (written or made by pasting) and no line marker, whatever they say.',
         'check_host_form_switches',
         {CALLER: 'namespace game {\nint32_t alpha_call(guest::Rdram rdram) {\n'
                  '  GUEST_HOST_FORM(return alpha_run(rdram, 1.0f);)\n}\n}\n'},
         'caller.cpp:3: GUEST_HOST_FORM(...) lets guest code name a guest function\'s host form'),
    Rule('registration-macros-in-their-files',
         'The registration macros and their helpers are defined in their own files alone (REGISTRATION_MACROS), '
         'and each registration is written out in an owner\'s source, where the generator reads it: guest code '
         'defines, undefines, pastes or wraps in a macro of its own none of their names, and names none of their '
         'helpers.',
         'check_registration_macros',
         {CALLER: '#ifndef GUEST_FUNCTION\n#define GUEST_FUNCTION(section, address, function)\n#endif\n'},
         'caller.cpp:2: defines GUEST_FUNCTION, which only vivezuzor/core/include/recomp/guest_declaration.h '
         'defines'),
    Rule('no-symbol-names',
         'Guest code binds no declaration to a linker symbol: no asm (a label or a statement), no attribute that '
         'names a symbol (alias, weakref, ifunc, symver), no mangled name (_Z...), written or made by pasting.',
         'check_symbol_names',
         {CALLER: 'namespace game {\nint32_t alpha_other(guest::Rdram, float) asm("_ZN4game9alpha_runEPhf");\n}\n'},
         'caller.cpp:2: asm binds a declaration to a linker symbol'),
    Rule('no-reserved-names',
         'Guest code names none of the compiler\'s and the C library\'s reserved names (__name) but the few it '
         'needs (ALLOWED_RESERVED_NAMES): the others paste, stringize or bind symbols where the generator cannot '
         'read them.',
         'check_reserved_names',
         {CALLER: 'namespace game {\nint32_t __CONCAT(alpha_, run)(guest::Rdram rdram, float scale);\n}\n'},
         'caller.cpp:2: names __CONCAT, a reserved name'),
    Rule('includes-the-generator-reads',
         'Guest code includes headers (.h), data rows (.inc) and the system\'s headers alone, each by its name '
         'written out, never by an absolute path or one that climbs out of the tree: the generator reads every '
         'file guest code includes.',
         'check_included_files',
         {CALLER: '#include "alpha_calls.txt"\n'},
         'caller.cpp:1: includes "alpha_calls.txt"'),
    # The data rows.
    Rule('one-name-per-data-address',
         'One data address in one section (or outside every section) has one name.',
         'check_data_rows',
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaList, guest::addr_t)\n}\n'},
         'data.h:3: 0x80002000 in section 0 is named twice (kAlphaTable at guest/alpha/include/alpha/data.h:2, '
         'kAlphaList)'),
    Rule('one-data-row-per-name',
         'A data name is one row\'s.',
         'check_data_rows',
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002004, kAlphaTable, guest::addr_t)\n}\n'},
         'data.h:3: the data name kAlphaTable is already the data row at guest/alpha/include/alpha/data.h:2'),
    Rule('toolkit-data-type',
         'A data row\'s type is the toolkit\'s, so that the generated header needs no header of the owner.',
         'check_data_rows',
         {DATA_ROWS: 'namespace game {\n'
                     'GUEST_DATA(guest::kMainSection, 0x80002000, kAlphaRecord, guest::GlobalRecord<PlayerRecord>)\n}\n'},
         'data.h:2: the data row kAlphaRecord has the type guest::GlobalRecord<PlayerRecord>'),
    Rule('data-inside-its-section',
         'A data address lies in its section\'s image where the game\'s table knows it; one outside every section '
         'lies in guest memory and in no resident section\'s image.',
         'check_data_rows',
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80005000, kAlphaPast, guest::addr_t)\n}\n'},
         'data.h:2: the data row kAlphaPast at 0x80005000 is outside section 0 (0x80001000 to 0x80005000)'),
    Rule('data-not-at-a-function',
         'No data row is at a function\'s address in its section.',
         'check_data_rows',
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80001000, kAlphaCode, guest::addr_t)\n}\n'},
         'data.h:2: the data row kAlphaCode is at the address of the function alpha_run'),
    Rule('one-constant-per-data-address',
         'No constant repeats a declared data address (in the tests, one inside a section\'s image): the address '
         'has its one name.',
         'scan_constants',
         {DATA_ROWS: 'namespace game {\nGUEST_DATA(guest::kMainSection, 0x80002000, kAlphaTable, guest::addr_t)\n}\n',
          'guest/alpha/src/table.cpp': 'namespace game {\nconstexpr guest::addr_t kTable = 0x80002000;\n}\n'},
         'table.cpp:2: the constant kTable names the data address 0x80002000, which has its data row'),
)
RULE_KEYS = {rule.key for rule in RULES}

# --- The tables the checks read ---

# The files that define the registration macros, with the macros each defines: within
# those definitions alone guest code names GUEST_HOST_FORM, the toolkit's paste helper and
# the registration macros themselves (a registration macro's expansion names the host
# form it registers, between pragmas that silence the mark). Everything else in the files
# is held to the rules as any guest code is.
REGISTRATION_MACROS = {
    'vivezuzor/core/include/recomp/guest_declaration.h':
        ('GUEST_HOST_FORM', 'GUEST_MARK_HOST_FORM_', 'GUEST_CONCAT_', 'GUEST_CONCAT_INNER_', 'GUEST_FUNCTION',
         'GUEST_NATIVE', 'GUEST_NATIVE_AS'),
    'guest/common/include/guest/entry.h': ('GUEST_ENTRY',),
    'guest/common/include/guest/call.h': ('GUEST_PENDING',),
    'guest/common/include/guest/data.h': ('GUEST_DATA',),
    'guest/common/include/guest/copy.h': ('GUEST_COPY_FAMILY', 'GUEST_COPY_COUNTS'),
    'guest/common/include/guest/section.h': ('GUEST_SECTION', 'GUEST_TEST_SECTION'),
    'guest/script_interpreter/include/script_interpreter/native.h': ('GUEST_SCRIPT_NATIVE',),
}
REGISTRATION_MACRO_NAMES = {name for names in REGISTRATION_MACROS.values() for name in names}
REGISTRATION_MACRO_FILES = {name: path for path, names in REGISTRATION_MACROS.items() for name in names}
# The registration macros' helpers (their names end in '_'), which guest code never names.
REGISTRATION_HELPERS = {name for name in REGISTRATION_MACRO_NAMES if name.endswith('_')}
REGISTRATION_MACRO_NAME = re.compile(r'\b(' + '|'.join(sorted(REGISTRATION_MACRO_NAMES, key=len, reverse=True)) +
                                     r')\b')
# The places of guest code outside those files that name a host form within
# GUEST_HOST_FORM: the file, the one guest function it names there, and why.
HOST_FORM_PLACES = {
    'guest/system_library/include/system_library/sdk.h':
        ('os_return_one_recomp', 'the one call of a native\'s body that no address reaches'),
}
# The files of guest code that bind, once their overlay is loaded, the functions only its
# records name (no text gives their addresses, so no registration declares them), and what
# they bind from: each guest::entry<&function> such a file instantiates, itself or through
# a macro of guest code, is the function's registration, a row of the host forms' table
# (guest_host_forms.tsv) that the object check holds the function's entry and host form to.
# The entry of a function that has no row at all is refused there, wherever it stands.
RECORD_BINDINGS = {
    'guest/pause_file_menus/src/section_6/pause_page_binding.cpp':
        'the pause menu\'s page records and window descriptors',
    'guest/pause_file_menus/src/section_7/file_menu_page_binding.cpp':
        'the file menu\'s page records and window descriptors',
}
# The reserved names (two underscores first) guest code may use: the compiler's builtins,
# the function's name, the variadic arguments of a macro, the predefined macros it tests,
# and the attributes' spelling.
ALLOWED_RESERVED_NAMES = re.compile(
    r'__builtin_\w+|__func__|__PRETTY_FUNCTION__|__FUNCTION__|__VA_ARGS__|__VA_OPT__|__FILE__|__LINE__|__COUNTER__'
    r'|__cplusplus|__GNUC__|__clang__|__has_include|__has_builtin|__has_cpp_attribute|__attribute__')

# The types a data row may have: the toolkit's, so that the generated header needs no
# header of the owner.
DATA_TYPE = re.compile(r'(?:(?:guest::)?(?:addr_t|Global|GlobalArray)|u?int(?:8|16|32|64)_t|float|double|bool|\d+|[<>,\s])+')
RESIDENT_FAMILIES = ('kMain', 'kResident')
GUEST_MEMORY = (0x80000000, 0x80800000)
# What a registration's arguments are, for the message that says why one cannot be read.
ARGUMENT_TEXTS = {
    'section': 'its section\'s name', 'address': 'its address (a literal or a constant of its owner)',
    'literal': 'its address as a literal', 'name': 'its name', 'call': 'its call\'s name',
    'string': 'its entry\'s name as a string', 'entry': 'its entry\'s address', 'size': 'its size',
    'type': 'its type',
}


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


# --- The declarations ---

def check_readable_rows(declarations, faults):
    """Every registration of the owners' sources is read into its row: one whose arguments
    are not of their forms, or whose section or address names nothing known, is refused."""
    for registration, what in declarations.unread:
        if what is not None:
            text = f'{what} names no {"section" if what == "its section" else "constant of its owner"} known'
        else:
            forms = REGISTRATION_ARGUMENTS[registration.kind]
            text = (f'{registration.kind} gives {", ".join(ARGUMENT_TEXTS[f] for f in forms)}, each written out as '
                    'its own argument')
        faults.add('readable-row',
                   f'{registration.where()}: cannot read the section or address of {registration.subject()}: {text}')


def check_rows(rows, faults):
    for row in rows:
        if row.kind == 'GUEST_PENDING' and not row.path.endswith('.h'):
            faults.add('pending-row-in-a-header', f'{row.where()}: a pending row belongs in a header of its owner')
    rows = [r for r in rows if r.kind != 'GUEST_PENDING' or r.path.endswith('.h')]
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


# --- The calls, in every source ---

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


# --- What the marks cannot see, in guest code ---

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


def scan_guest_code(paths, declarations, headers, sources, macros, owner_paths, faults):
    """Refuses, in guest code outside the tests, what the marks of the headers cannot see
    and what the preprocessor could hide from the compiler's checks."""
    rows = declarations.rows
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
        expansions = macros.expansions(source)
        pasted = [(e.offset, name) for e in expansions for name in sorted(e.pasted)]
        made = [d for e in expansions for d in e.declarators()]
        text = text_outside_registration_macros(source)
        check_includes(source, marks, faults)
        check_included_files(source, faults)
        check_host_form_switches(source, text, pasted, marks, faults)
        check_registration_macros(source, text, pasted, path in owner_paths, faults)
        check_symbol_names(source, text, pasted, faults)
        check_reserved_names(source, text, pasted, faults)
        declared = [(d, macros.resolve(d.name)) for d in source.declarators] + [(d, d.name) for d in made]
        if not any(name in marks.by_host for _, name in declared) and path not in marks.own and \
                source.rel not in registered:
            continue
        check_second_prototypes(source, declared, marks, faults)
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
    for directive in source.directives:
        m = INCLUDE_PATH.match(directive.rest) if directive.name in ('include', 'include_next', 'import') else None
        if m is None or m.group(1) is None:
            continue
        beside = os.path.normpath(os.path.join(folder, m.group(1)))
        header = marks.headers.get(beside)
        if header is not None:
            faults.add('public-header-by-include-path',
                       f'{source.rel}:{source.line(directive.offset)}: includes "{m.group(1)}" beside itself, which '
                       f'passes by the marked form of the public header: include "{header.include}"')


def check_second_prototypes(source, declared, marks, faults):
    """A guest function has one prototype, in its owner's public header, where its mark
    follows it: a second one (in a source, a private header, a function's body, or made by
    a macro: `declared` holds each declarator with the name it declares) would declare it
    unmarked wherever the header is not included."""
    for d, name in declared:
        if d.follows != ';' or name not in marks.by_host:
            continue
        namespace = source.scopes.declaring_namespace(d.offset)
        if namespace is None:
            continue
        for row in marks.rows(name, namespace):
            if row.prototype_path == source.path or marks.types_of(row) not in (None, d.types):
                continue
            where = f'its prototype is in {row.prototype_header}' if row.prototype_path else 'it has no prototype'
            made = '' if name == d.name and source.statements.startswith(name, d.offset) else ' by a macro'
            faults.add('one-prototype',
                       f'{source.rel}:{source.line(d.offset)}: declares the guest function {name} again{made} '
                       f'({where}): guest code reaches it only through call::{row.call_name}')
            break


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


# --- What the preprocessor could hide, in guest code ---

def text_outside_registration_macros(source):
    """The source with its comments and literals blanked, and, in a file of
    REGISTRATION_MACROS, the definitions of its registration macros blanked too."""
    own = REGISTRATION_MACROS.get(source.key)
    if not own:
        return source.bare
    text = source.bare
    for directive in source.directives:
        if directive.name == 'define' and IDENTIFIER.match(directive.bare_rest) and \
                IDENTIFIER.match(directive.bare_rest).group(0) in own:
            text = text[:directive.offset] + blank(text[directive.offset:directive.end]) + text[directive.end:]
    return text


def check_host_form_switches(source, text, pasted, marks, faults):
    """Only the registration macros name a host form that guest code sees deprecated:
    anywhere else GUEST_HOST_FORM, a pragma (whatever it says: a diagnostic, a system
    header, or a pragma the compiler does not know, which it passes by), the pragma
    operator (written, or made by a macro's pasting) and a line marker (which may make the
    rest of the file a system header's text, whose diagnostics the compiler drops) would
    let a call pass by its typed call."""
    place = HOST_FORM_PLACES.get(source.key)
    found = []  # (offset, what)
    for m in HOST_FORM_MACRO.finditer(text) if 'GUEST_HOST_FORM' in text else ():
        if place is not None and names_only(source, m.end(), place[0], marks):
            continue
        found.append((m.start(), 'GUEST_HOST_FORM(...)'))
    for directive in source.directives:
        if directive.name == 'pragma' and directive.bare_rest.split()[:1] != ['once']:
            found.append((directive.offset, 'a pragma'))
        elif directive.name == 'line' or directive.name.isdigit():
            found.append((directive.offset, 'a line marker'))
    for m in PRAGMA_OPERATOR.finditer(text) if '_Pragma' in text else ():
        found.append((m.start(), 'the pragma operator _Pragma'))
    found += [(offset, 'the pragma operator _Pragma, made by pasting,') for offset, name in pasted if name == '_Pragma']
    for offset, what in sorted(found):
        faults.add('host-form-only-in-registrations',
                   f'{source.rel}:{source.line(offset)}: {what} lets guest code name a guest function\'s host form, '
                   f'which only the registration macros do: call it through its call:: object (a table holds '
                   f'call::name.address)')


def names_only(source, after, name, marks):
    """Whether the parenthesised text after `after` names no guest function's host form but
    `name`'s."""
    text = source.statements
    opening = text.find('(', after)
    if opening < 0 or text[after:opening].strip():
        return False
    names = {m.group(0) for m in IDENTIFIER.finditer(text, opening, closing_parenthesis(text, opening))}
    return name in names and not any(n in marks.by_host for n in names - {name})


def check_registration_macros(source, text, pasted, read, faults):
    """The registration macros are defined in their own files alone, and a registration is
    written out where the generator reads it: guest code defines or undefines none of their
    names, names none in a macro of its own (which would make a registration the generator
    never reads where it stands), names none of their helpers and makes none of their
    names by pasting. A registration outside the owners' sources (`read`: whether the
    generator reads this file's registrations) is refused too."""
    found = []  # (offset, what)
    named = set()  # where a definition or undefinition names its macro
    for directive in source.directives:
        if directive.name not in ('define', 'undef'):
            continue
        m = IDENTIFIER.match(text, directive.rest_offset)
        if m is not None and m.group(0) in REGISTRATION_MACRO_NAMES:
            verb = 'defines' if directive.name == 'define' else 'undefines'
            found.append((directive.offset, f'{verb} {m.group(0)}, which only {REGISTRATION_MACRO_FILES[m.group(0)]} '
                                            'defines'))
            named.add(directive.rest_offset)
        for m in REGISTRATION_MACRO_NAME.finditer(text, directive.rest_offset, directive.end):
            if m.start() != directive.rest_offset and m.group(1) not in REGISTRATION_HELPERS and \
                    m.group(1) != 'GUEST_HOST_FORM':  # the helpers' and the host form's are found below
                found.append((directive.offset, f'names {m.group(1)} in a macro of its own, which makes a '
                                                'registration the generator does not read where it stands'))
    if any(helper in text for helper in REGISTRATION_HELPERS):
        for m in REGISTRATION_MACRO_NAME.finditer(text):
            if m.group(1) in REGISTRATION_HELPERS and m.start() not in named:
                found.append((m.start(), f'names {m.group(1)}, a helper of the registration macros'))
    found += [(offset, f'makes {name} by pasting, a name of the registration macros')
              for offset, name in pasted if name in REGISTRATION_MACRO_NAMES]
    if not read and source.key not in REGISTRATION_MACROS:
        found += [(r.offset, 'registers outside the sources of every owner, which the generator does not read')
                  for r in registrations_in(source)]
    for offset, what in sorted(found):
        faults.add('registration-macros-in-their-files', f'{source.rel}:{source.line(offset)}: {what}')


def check_symbol_names(source, text, pasted, faults):
    """No declaration of guest code is bound to a linker symbol, which would reach a host
    form by its symbol whatever its marks: no asm, no attribute that names a symbol, no
    mangled name, written or made by pasting."""
    found = []
    if any(word in text for word in SYMBOL_WORDS):
        for m in SYMBOL_NAME.finditer(text):
            found.append((m.start(), m.group(1) or m.group(2) or m.group(3)))
    for offset, name in pasted:
        if name in ASM_KEYWORDS or name.startswith('_Z'):
            found.append((offset, name))
    for offset, name in sorted(found):
        what = f'{name} binds a declaration to a linker symbol' if not name.startswith('_Z') else \
            f'{name} names a linker symbol'
        faults.add('no-symbol-names', f'{source.rel}:{source.line(offset)}: {what}: guest code reaches a guest '
                                      f'function through its call:: object')


def check_reserved_names(source, text, pasted, faults):
    """Guest code names no reserved name but the compiler's few it needs: the C library's
    and the compiler's others (a pasting or stringizing macro, asm) would make what the
    generator cannot read. The spellings of asm and of the attributes that name a symbol
    are the symbol check's."""
    found = [(m.start(), m.group(0)) for m in RESERVED_NAME.finditer(text) if not SYMBOL_NAME.match(text, m.start())] \
        if '__' in text else []
    found += [(offset, name) for offset, name in pasted if name.startswith('__') and name not in ASM_KEYWORDS]
    for offset, name in sorted(found):
        if ALLOWED_RESERVED_NAMES.fullmatch(name):
            continue
        faults.add('no-reserved-names', f'{source.rel}:{source.line(offset)}: names {name}, a reserved name of the '
                                        f'compiler or the C library that guest code does not use')


def check_included_files(source, faults):
    """Guest code includes what the generator reads: a header (.h) or data rows (.inc) by
    its name, or a system header; never a file by a macro, an absolute path, or a path
    that climbs out of the tree."""
    root = os.path.join(os.path.dirname(source.path), *(['..'] * (len(source.parts) - 1)))
    for directive in source.directives:
        if directive.name not in ('include', 'include_next', 'import'):
            continue
        m = INCLUDE_PATH.match(directive.rest)
        if m is None:
            named, readable = directive.rest.strip(), False
        else:
            quoted, angled = m.groups()
            path = quoted if quoted is not None else angled
            named = f'"{path}"' if quoted is not None else f'<{path}>'
            kinds = ('.h', '.inc') if quoted is not None else ('', '.h', '.hpp')
            readable = not path.startswith('/') and os.path.splitext(path)[1] in kinds
            if readable and '..' in path.split('/'):
                beside = os.path.relpath(os.path.join(os.path.dirname(source.path), path), root)
                readable = quoted is not None and not beside.startswith('..')
        if not readable:
            faults.add('includes-the-generator-reads',
                       f'{source.rel}:{source.line(directive.offset)}: includes {named}, which the generator does not '
                       'read: guest code includes headers (.h), data rows (.inc) and the system\'s headers by their '
                       'names')


# --- The data rows ---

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
