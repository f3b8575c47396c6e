// The page functions no text of the game calls by address: the overlay's page records
// alone name them. Each is bound, for as long as the overlay stays loaded, at the
// address its record names, once that address is checked to lie in the overlay's code
// and to be no other function's.

#include <cstdio>

#include "guest/function.h"
#include "pause_file_menus/file_menu.h"
#include "recomp/overlays.h"

namespace game {

namespace {

using PageField = guest::Field<uint32_t> (MenuPageDesc::*)() const;

struct PageFunction {
  FileMenuPage page;
  PageField field;
  const char* field_name;
  recomp_func_t* function;
  const char* name;
};

const PageFunction kPageFunctions[] = {
    {kFileMenuMainPage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_main_init>, "filemenu_main_init"},
    {kFileMenuMainPage, &MenuPageDesc::cleanup, "cleanup", &guest::entry<&filemenu_main_cleanup>,
     "filemenu_main_cleanup"},
    {kFileMenuYesNoPage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_yesno_init>, "filemenu_yesno_init"},
    {kFileMenuNamePage, &MenuPageDesc::init, "init", &guest::entry<&filemenu_choose_name_init>,
     "filemenu_choose_name_init"},
};

}  // namespace

int32_t filemenu_bind_page_functions(guest::Rdram rdram) {
  const size_t position = recomp::overlays::section_position(kFileMenuSection.value);
  const recomp::overlays::LoadedSection* loaded = nullptr;
  const std::vector<recomp::overlays::LoadedSection> records = recomp::overlays::loaded_sections();
  for (const recomp::overlays::LoadedSection& record : records) {
    if (record.position == position)
      loaded = &record;  // the latest load
  }
  if (position == SIZE_MAX || loaded == nullptr) {
    std::fprintf(stderr, "[WARN] The file menu's page functions are not bound: its overlay is not loaded\n");
    return 0;
  }
  const uint32_t size = recomp::overlays::get_section_range(position).size;
  int32_t bound = 0;
  for (const PageFunction& f : kPageFunctions) {
    const uint32_t address = (filemenu_page(rdram, f.page).*f.field)();
    const uint32_t offset = address - loaded->load_address;
    const char* refusal = nullptr;
    if (address < loaded->load_address || offset >= size)
      refusal = "outside the overlay's code";
    else if (!recomp::overlays::add_section_function(position, offset, f.function))
      refusal = "where another function of the overlay starts";
    if (refusal != nullptr) {
      std::fprintf(stderr, "[WARN] The file menu's page %d names its %s function at 0x%08X, %s: %s is not bound\n",
                   static_cast<int>(f.page), f.field_name, address, refusal, f.name);
      continue;
    }
    ++bound;
  }
  return bound;
}

}  // namespace game
