// Pack databases of any bytes: reading ends with a database or the JSON library's
// error, and a database that reads writes a text that reads back to the same entries,
// filters and configuration.

#include <cstdlib>
#include <sstream>

#include "vyre/textures/texture_database.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Vyre::TextureDatabase database;
  try {
    database = Vyre::parseDatabase({data, size});
  } catch (const nlohmann::json::exception&) {
    return 0;
  }
  std::ostringstream stream;
  // Texts that are not UTF-8 cannot be written; the reader refuses them too.
  if (!Vyre::writeDatabaseJson(database, stream))
    std::abort();
  const std::string text = stream.str();
  const Vyre::TextureDatabase again = Vyre::parseDatabase({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (again.textures != database.textures || again.operationFilters != database.operationFilters ||
      again.shiftFilters != database.shiftFilters || again.extraFiles != database.extraFiles ||
      again.configuration != database.configuration || again.hashIndex != database.hashIndex)
    std::abort();
  return 0;
}
