/*
 * Collects the function rows that FunctionDeclaration constructors append and returns the list by
 * reference.
 */
#include "recomp/guest_declaration.h"

namespace guest {

namespace {

// Created on first use, so declarations constructed during static initialisation find it ready.
std::vector<FunctionRow>& rows() {
  static std::vector<FunctionRow> instance;
  return instance;
}

}  // namespace

FunctionDeclaration::FunctionDeclaration(SectionNumber section, addr_t address, const char* name,
                                         recomp_func_t* function, uint32_t size, uintptr_t data) {
  rows().push_back(FunctionRow{section.value, address, name, function, size, data});
}

const std::vector<FunctionRow>& declared_functions() { return rows(); }

}  // namespace guest
