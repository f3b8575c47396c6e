"""What one object holds for the object check, read once from its symbols and relocations
(and, for guest code, from its preprocessed source): the source files it was compiled
from, the registered entries it defines (`guest::entry<&function>`, which the registration
macros instantiate) with the symbols each one's section relocates against, the functions
it defines, the symbols the rest of it relocates against, and what its preprocessed source
holds that the object cannot show (preprocessed.py). Kept as a plain record, so that the
scan of a library keeps it for its next run while the object is unchanged."""

import os

import elf
import preprocessed

# The registered entry of a typed guest function, and the templates it runs the function
# through (guest::abi::invoke_with, guest::abi::invoke: inlined into the entry where the
# compiler optimizes, functions of their own where it does not), by the start of their
# mangled names. Each is instantiated for one function, its first template argument, and
# its section is the registration's own.
ENTRY_SYMBOLS = ('_ZN5guest5entryI', '_ZN5guest3abi11invoke_withI', '_ZN5guest3abi6invokeI')
# Sections whose relocations are not code or data of the program: debugging information,
# unwinding tables, notes.
NOT_PROGRAM = ('.debug', '.eh_frame', '.note', '.comment')


class Summary:
    def __init__(self, path, stamp, files, entries, in_sections, defined, outside, findings):
        self.path, self.stamp = path, stamp
        self.files = files  # the source files compiled into it, in order
        self.entries = entries  # mangled entry -> section number
        self.in_sections = in_sections  # entry's section number -> symbols relocated there
        self.defined = defined  # the global functions it defines
        self.outside = outside  # any other symbol relocated against -> (section number, offset) of the first
        self.findings = findings  # [preprocessed.Finding] in its preprocessed source

    def record(self):
        return {'path': self.path, 'stamp': self.stamp, 'files': self.files, 'entries': self.entries,
                'in_sections': {str(k): sorted(v) for k, v in self.in_sections.items()},
                'defined': sorted(self.defined), 'outside': self.outside,
                'findings': [[f.file, f.line, f.what, f.rule] for f in self.findings]}

    @staticmethod
    def from_record(record):
        return Summary(record['path'], record['stamp'], record['files'], record['entries'],
                       {int(k): set(v) for k, v in record['in_sections'].items()}, set(record['defined']),
                       {k: tuple(v) for k, v in record['outside'].items()},
                       [preprocessed.Finding(*f) for f in record['findings']])


def stamp_of(path):
    """What says an object is unchanged: its time of change and size."""
    status = os.stat(path)
    return [status.st_mtime_ns, status.st_size]


def summarize(path, files, findings=()):
    """Reads an object compiled from the source `files`, with the `findings` its
    preprocessed source holds (preprocessed.findings_in, for guest code)."""
    stamp = stamp_of(path)
    obj = elf.ElfObject(path)
    try:
        entries, defined = {}, set()
        for symbol in obj.symbols:
            if not symbol.defined or symbol.local:
                continue
            if symbol.name.startswith(ENTRY_SYMBOLS):
                entries[symbol.name] = symbol.section
            elif symbol.type == elf.STT_FUNC:
                defined.add(symbol.name)
        in_sections = {section: set() for section in entries.values()}
        outside = {}
        for relocations, target in obj.relocation_sections():
            if target is None or target.name.startswith(NOT_PROGRAM):
                continue
            inside = in_sections.get(target.index)
            for number, offset in obj.relocated_symbols(relocations):
                symbol = obj.symbols[number]
                if symbol.local or not symbol.name:
                    continue
                if inside is not None:
                    inside.add(symbol.name)
                else:
                    outside.setdefault(symbol.name, (target.index, offset))
    finally:
        obj.close()
    return Summary(os.path.normpath(path), stamp, [os.path.normpath(f) for f in files], entries, in_sections, defined,
                   outside, list(findings))


def holder_of(path, section, offset):
    """The function or data of an object that holds an offset of a section (its mangled
    name), or the section's name where no symbol covers it."""
    obj = elf.ElfObject(path)
    try:
        for symbol in obj.symbols:
            if symbol.section == section and symbol.name and symbol.type in (elf.STT_FUNC, elf.STT_OBJECT) and \
                    symbol.value <= offset < symbol.value + max(symbol.size, 1):
                return symbol.name, True
        return (obj.sections[section].name if 0 <= section < len(obj.sections) else f'section {section}'), False
    finally:
        obj.close()
