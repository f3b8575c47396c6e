"""The parts of an ELF relocatable object the object check reads: its sections, its
symbol table, its relocations and a section's bytes.

Only 64-bit little-endian relocatable objects (the build's, x86-64) holding the code the
compiler wrote are read. A file that is not one (another format, an object of a link-time
build that holds only the compiler's intermediate code, whose code the link makes and no
object shows), or whose tables lie outside the file, raises ElfError naming the file and
what is wrong, never an exception of the reading itself.
"""

import mmap
import struct

SHT_SYMTAB = 2
SHT_RELA = 4
SHT_REL = 9
SHT_SYMTAB_SHNDX = 18
ET_REL = 1
SHN_UNDEF = 0
SHN_LORESERVE = 0xFF00
SHN_XINDEX = 0xFFFF
STB_LOCAL = 0
STT_OBJECT = 1
STT_FUNC = 2

HEADER = struct.Struct('<16sHHIQQQIHHHHHH')
SECTION = struct.Struct('<IIQQQQIIQQ')
SYMBOL = struct.Struct('<IBBHQQ')
RELA = struct.Struct('<QQq')
REL = struct.Struct('<QQ')
# What a file that is not an ELF object may be instead, by its first bytes.
OTHER_FORMATS = ((b'BC\xc0\xde', 'LLVM bitcode, as a link-time build (-flto) writes'), (b'!<arch>\n', 'an archive'))
# The sections of the compiler's intermediate code in an object of a link-time build, and
# the symbol that marks an object that holds nothing else (no code, no relocations).
LTO_SECTIONS = '.gnu.lto_'
LTO_SLIM = '__gnu_lto_slim'


class ElfError(Exception):
    pass


class Section:
    def __init__(self, index, name_offset, kind, offset, size, link, info, entry_size):
        self.index, self.name_offset, self.kind = index, name_offset, kind
        self.offset, self.size, self.link, self.info, self.entry_size = offset, size, link, info, entry_size
        self.name = ''


class Symbol:
    def __init__(self, name, info, section, value, size):
        self.name, self.section, self.value, self.size = name, section, value, size
        self.binding, self.type = info >> 4, info & 0xF

    @property
    def defined(self):
        return self.section != SHN_UNDEF

    @property
    def local(self):
        return self.binding == STB_LOCAL


class ElfObject:
    """One object file, read on demand from its mapping."""

    def __init__(self, path):
        self.path = path
        with open(path, 'rb') as f:
            try:
                self.data = mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ)
            except (ValueError, OSError) as error:
                raise ElfError(f'{path}: cannot be mapped ({error}): the object check cannot read it') from None
        try:
            self._read_sections()
            self._read_symbols()
            self._check_code()
        except struct.error:
            self.data.close()
            raise ElfError(f'{path}: a table lies outside the file: the object check cannot read it') from None
        except ElfError:
            self.data.close()
            raise

    def close(self):
        self.data.close()

    def _fail(self, what, remedy=None):
        raise ElfError(f'{self.path}: {what}: the object check cannot read it' + (f'; {remedy}' if remedy else ''))

    def _within(self, offset, size, what):
        if offset < 0 or size < 0 or offset + size > len(self.data):
            self._fail(f'{what} lies outside the file')

    def _read_sections(self):
        if len(self.data) < HEADER.size or self.data[:4] != b'\x7fELF':
            other = next((what for magic, what in OTHER_FORMATS if self.data[:len(magic)] == magic), None)
            self._fail('not an ELF object' + (f' but {other}' if other else ''))
        header = HEADER.unpack_from(self.data, 0)
        ident = header[0]
        if ident[4] != 2 or ident[5] != 1:
            self._fail('not a 64-bit little-endian ELF object')
        if header[1] != ET_REL:
            self._fail(f'an ELF file of type {header[1]}, not a relocatable object')
        section_offset, section_entry, count, names = header[6], header[11], header[12], header[13]
        if section_entry != SECTION.size:
            self._fail(f'section headers of {section_entry} bytes')
        self._within(section_offset, SECTION.size, 'the section table')
        first = SECTION.unpack_from(self.data, section_offset)
        if count == 0:  # more sections than the header's field holds: the count is the first entry's size
            count = first[5]
        if names == SHN_XINDEX:
            names = first[6]
        self._within(section_offset, count * SECTION.size, 'the section table')
        self.sections = []
        for i in range(count):
            name, kind, _, _, offset, size, link, info, _, entry_size = SECTION.unpack_from(
                self.data, section_offset + i * SECTION.size)
            self.sections.append(Section(i, name, kind, offset, size, link, info, entry_size))
        if not 0 <= names < count:
            self._fail('no section of section names')
        table = self.sections[names]
        self._within(table.offset, table.size, 'the section names')
        for section in self.sections:
            section.name = self._string(table, section.name_offset)

    def _string(self, table, offset):
        start = table.offset + offset
        end = self.data.find(b'\0', start, table.offset + table.size)
        if offset >= table.size or end < 0:
            self._fail(f'a name outside its string table ({table.name or "section names"})')
        return self.data[start:end].decode('utf-8', 'replace')

    def _check_code(self):
        """Fails for an object of a link-time build that holds only the compiler's
        intermediate code: the code the link makes of it is in no object."""
        if any(s.name.startswith(LTO_SECTIONS) for s in self.sections) and any(s.name == LTO_SLIM
                                                                             for s in self.symbols):
            self._fail(f'an object of a link-time build, the compiler\'s intermediate code alone ({LTO_SECTIONS}* '
                       'sections, no code and no relocations)',
                       'compile guest code without -flto, or with -ffat-lto-objects')

    def _read_symbols(self):
        self.symbols = []
        tables = [s for s in self.sections if s.kind == SHT_SYMTAB]
        if not tables:
            return
        table = tables[0]
        if table.entry_size != SYMBOL.size or not 0 <= table.link < len(self.sections):
            self._fail('a symbol table of another form')
        self._within(table.offset, table.size, 'the symbol table')
        strings = self.sections[table.link]
        self._within(strings.offset, strings.size, 'the symbol names')
        extended = next((s for s in self.sections if s.kind == SHT_SYMTAB_SHNDX and s.link == table.index), None)
        if extended is not None:
            self._within(extended.offset, extended.size, 'the extended section numbers')
        for i in range(table.size // SYMBOL.size):
            name, info, _, section, value, size = SYMBOL.unpack_from(self.data, table.offset + i * SYMBOL.size)
            if section == SHN_XINDEX:
                if extended is None or 4 * (i + 1) > extended.size:
                    self._fail(f'symbol {i} has no extended section number')
                section = struct.unpack_from('<I', self.data, extended.offset + 4 * i)[0]
            elif section >= SHN_LORESERVE:
                section = -section  # absolute, common: in no section of the file
            self.symbols.append(Symbol(self._string(strings, name) if name else '', info, section, value, size))

    def relocation_sections(self):
        """Each section of relocations with the section it relocates: (relocations, target),
        the target None where the number names no section."""
        for section in self.sections:
            if section.kind in (SHT_RELA, SHT_REL):
                target = self.sections[section.info] if 0 < section.info < len(self.sections) else None
                yield section, target

    def relocated_symbols(self, section):
        """The symbol number and the offset of each relocation of a section of relocations."""
        for number, offset, _ in self.relocations(section):
            yield number, offset

    def relocations(self, section):
        """The symbol number, the offset and the addend of each relocation of a section of
        relocations (0 for one without an addend of its own, whose addend is in place)."""
        form = RELA if section.kind == SHT_RELA else REL
        if section.entry_size != form.size:
            self._fail(f'relocations of another form in {section.name}')
        self._within(section.offset, section.size, f'the relocations of {section.name}')
        for i in range(section.size // form.size):
            fields = form.unpack_from(self.data, section.offset + i * form.size)
            number = fields[1] >> 32
            if number >= len(self.symbols):
                self._fail(f'a relocation in {section.name} names symbol {number}, past the symbol table')
            yield number, fields[0], fields[2] if form is RELA else 0

    def contents(self, section):
        """The bytes of a section."""
        self._within(section.offset, section.size, f'the section {section.name}')
        return bytes(self.data[section.offset:section.offset + section.size])
