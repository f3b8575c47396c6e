"""Where in the sources an object relocates against a symbol: the file of each place, by
the object's line table. The object check asks it of the one host form guest code calls
in one place of its own (HOST_FORM_PLACES of tools/guest_calls/rules.py): a header's
inline function, which the compiler inlines into its callers in whichever file calls it,
so that neither the file of the object nor the function that holds the relocation says
that the call is the place's. The line table does: it puts inlined code at the lines of
the function it came from.

The table (.debug_line, DWARF 2 to 5) is read here: in a relocatable object its sequences'
addresses and its string offsets are left to the link, so each is placed by the
relocation that the object holds for it (a sequence in the section its address names).
The table names a file from the folder the compile ran in, which it records too; an
object the shared compiler cache brought from another checkout of the tree records that
checkout's folder, so the folder the build compiled the object in is the one given. A
relocation in data, or in code without a line of its own, has no file. An object without
a line table, or with one of a form not read here, raises LineError, naming it.
"""

import bisect
import os
import struct

import elf
import summary

LINE_TABLE = '.debug_line'
# The sections a line table's names are kept in, by the forms that name them there.
DW_FORM_STRP, DW_FORM_LINE_STRP = 0x0E, 0x1F
STRING_SECTIONS = {DW_FORM_STRP: '.debug_str', DW_FORM_LINE_STRP: '.debug_line_str'}
# The other forms of DWARF 5's directory and file entries: a string in place, a number, a
# block, and the fixed sizes of the others.
DW_FORM_STRING, DW_FORM_UDATA, DW_FORM_BLOCK = 0x08, 0x0F, 0x09
FIXED_FORMS = {0x0B: 1, 0x05: 2, 0x06: 4, 0x07: 8, 0x1E: 16}
# What a DWARF 5 entry holds: its path, and a file's directory.
DW_LNCT_PATH, DW_LNCT_DIRECTORY_INDEX = 1, 2
# The opcodes of a line program the reading acts on (the others take the arguments the
# header gives them), and the extended ones.
DW_LNS_COPY, DW_LNS_ADVANCE_PC, DW_LNS_ADVANCE_LINE, DW_LNS_SET_FILE = 1, 2, 3, 4
DW_LNS_CONST_ADD_PC, DW_LNS_FIXED_ADVANCE_PC = 8, 9
DW_LNE_END_SEQUENCE, DW_LNE_SET_ADDRESS = 1, 2


class LineError(Exception):
    pass


class LineTable:
    """An object's line table: each sequence of its rows, (the section number it describes,
    its rows (address, file, line) in order, the address past its end). A file's relative
    name is from `directory`, the folder the compile ran in (None: the one the table
    records)."""

    def __init__(self, obj, directory=None):
        table = next((s for s in obj.sections if s.name == LINE_TABLE), None)
        if table is None:
            raise LineError(f'{obj.path}: no line table, which tells where the object calls a host form that one '
                            'place of guest code may call: compile guest code with line tables (-g1 or more)')
        self.path, self.directory = obj.path, directory
        self.data = obj.contents(table)
        self.placed = {}  # offset in the table -> (section number, offset) its relocation places there
        for relocations, target in obj.relocation_sections():
            if target is not None and target.index == table.index:
                for number, offset, addend in obj.relocations(relocations):
                    symbol = obj.symbols[number]
                    self.placed[offset] = (symbol.section, symbol.value + addend)
        self.strings = {s.index: obj.contents(s) for s in obj.sections if s.name in STRING_SECTIONS.values()}
        self.string_sections = {form: next((s.index for s in obj.sections if s.name == name), None)
                                for form, name in STRING_SECTIONS.items()}
        self.sequences = []
        try:
            at = 0
            while at < len(self.data):
                at = self._read_unit(at)
        except (IndexError, KeyError, TypeError, ValueError, ZeroDivisionError, struct.error):
            raise LineError(f'{self.path}: a line table the object check cannot read') from None
        self.starts = [[address for address, _, _ in rows] for _, rows, _ in self.sequences]

    def file_at(self, section, offset):
        """The source file of an offset of a section of code, normalised, or None."""
        for (number, rows, end), starts in zip(self.sequences, self.starts):
            if number == section and rows and starts[0] <= offset < end:
                return rows[bisect.bisect_right(starts, offset) - 1][1]
        return None

    def _leb128(self, at, signed=False):
        """The LEB128 number at `at`, unsigned or signed, and the offset past it."""
        value, shift = 0, 0
        while True:
            byte = self.data[at]
            at += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                return (value - (1 << shift) if signed and byte & 0x40 else value), at

    @staticmethod
    def _text(data, at):
        end = data.index(b'\0', at)
        return data[at:end].decode('utf-8', 'replace'), end + 1

    def _number(self, at, size):
        return int.from_bytes(self.data[at:at + size], 'little'), at + size

    def _read_unit(self, start):
        length, at = self._number(start, 4)
        offset_size = 4
        if length == 0xFFFFFFFF:
            length, at = self._number(at, 8)
            offset_size = 8
        end = at + length
        version, at = self._number(at, 2)
        if not 2 <= version <= 5:
            raise ValueError(version)
        if version >= 5:
            at += 2  # the address's size, the segment selector's
        header_length, at = self._number(at, offset_size)
        program = at + header_length
        minimum_length = self.data[at]
        at += 2 if version >= 4 else 1  # and the operations an instruction holds at most
        at += 1  # whether a row starts a statement
        line_base = struct.unpack_from('<b', self.data, at)[0]
        line_range, opcode_base = self.data[at + 1], self.data[at + 2]
        arguments = self.data[at + 3:at + 2 + opcode_base]
        at += 2 + opcode_base
        if version >= 5:
            directories, at = self._entries(at, offset_size)
            folders = [e[DW_LNCT_PATH] for e in directories]
            folders[0] = self.directory or folders[0]  # the compile's own folder
            folders = [folders[0]] + [os.path.join(folders[0], f) for f in folders[1:]]
            entries, at = self._entries(at, offset_size)
            files = [os.path.join(folders[e.get(DW_LNCT_DIRECTORY_INDEX, 0)], e[DW_LNCT_PATH]) for e in entries]
        else:
            folders = [self.directory or '']  # the compile's own folder, which the table does not hold
            while self.data[at]:
                folder, at = self._text(self.data, at)
                folders.append(folder)
            at += 1
            files = [None]  # numbered from 1
            while self.data[at]:
                name, at = self._text(self.data, at)
                folder, at = self._leb128(at)
                _, at = self._leb128(at)  # its time of change
                _, at = self._leb128(at)  # its size
                files.append(os.path.join(folders[folder], name))
            at += 1
        files = [os.path.normpath(f) if f else None for f in files]
        self._run(program, end, files, minimum_length, line_base, line_range, opcode_base, arguments)
        return end

    def _entries(self, at, offset_size):
        """DWARF 5's directory or file entries: each a dictionary of what it holds."""
        count = self.data[at]
        at += 1
        formats = []
        for _ in range(count):
            content, at = self._leb128(at)
            form, at = self._leb128(at)
            formats.append((content, form))
        number, at = self._leb128(at)
        entries = []
        for _ in range(number):
            entry = {}
            for content, form in formats:
                entry[content], at = self._form(form, at, offset_size)
            entries.append(entry)
        return entries, at

    def _form(self, form, at, offset_size):
        if form == DW_FORM_STRING:
            return self._text(self.data, at)
        if form in STRING_SECTIONS:
            stored, after = self._number(at, offset_size)
            section, offset = self.placed.get(at, (self.string_sections[form], stored))
            return self._text(self.strings[section], offset)[0], after
        if form == DW_FORM_UDATA:
            return self._leb128(at)
        if form == DW_FORM_BLOCK:
            size, at = self._leb128(at)
            return None, at + size
        return self._number(at, FIXED_FORMS[form])

    def _run(self, at, end, files, minimum_length, line_base, line_range, opcode_base, arguments):
        """Runs a unit's line program, each sequence's rows kept with its section."""
        section, address, file, line, rows = None, 0, 1, 1, []
        while at < end:
            opcode = self.data[at]
            at += 1
            if opcode >= opcode_base:
                adjusted = opcode - opcode_base
                address += adjusted // line_range * minimum_length
                line += line_base + adjusted % line_range
                rows.append((address, files[file], line))
            elif opcode == 0:
                size, at = self._leb128(at)
                extended, after = self.data[at], at + size
                if extended == DW_LNE_END_SEQUENCE:
                    self.sequences.append((section, rows, address))
                    section, address, file, line, rows = None, 0, 1, 1, []
                elif extended == DW_LNE_SET_ADDRESS:
                    stored, _ = self._number(at + 1, size - 1)
                    section, address = self.placed.get(at + 1, (None, stored))
                at = after
            elif opcode == DW_LNS_COPY:
                rows.append((address, files[file], line))
            elif opcode == DW_LNS_ADVANCE_PC:
                advance, at = self._leb128(at)
                address += advance * minimum_length
            elif opcode == DW_LNS_ADVANCE_LINE:
                advance, at = self._leb128(at, signed=True)
                line += advance
            elif opcode == DW_LNS_SET_FILE:
                file, at = self._leb128(at)
            elif opcode == DW_LNS_CONST_ADD_PC:
                address += (255 - opcode_base) // line_range * minimum_length
            elif opcode == DW_LNS_FIXED_ADVANCE_PC:
                advance, at = self._number(at, 2)
                address += advance
            else:
                for _ in range(arguments[opcode - 1]):
                    _, at = self._leb128(at)


def relocations_against(path, symbols, directory=None):
    """Each relocation of the program's code and data in the object `path` against one of
    `symbols`: (symbol, section number, offset, the source file the line table puts there,
    normalised, or None); relative names are from `directory` (the table's own: None)."""
    obj = elf.ElfObject(path)
    try:
        found = []
        for relocations, target in obj.relocation_sections():
            if target is None or target.name.startswith(summary.NOT_PROGRAM):
                continue
            for number, offset in obj.relocated_symbols(relocations):
                if obj.symbols[number].name in symbols:
                    found.append((obj.symbols[number].name, target.index, offset))
        lines = LineTable(obj, directory) if found else None
    finally:
        obj.close()
    return [(symbol, section, offset, lines.file_at(section, offset)) for symbol, section, offset in found]

