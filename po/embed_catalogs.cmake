# Writes a C++ source holding the compiled catalogs, so that every form of the app (desktop,
# runner, browser) carries its texts without looking for files at run time.
# -DOUT=<file.cpp> -DNAMES=<de,fr> -DDIR=<folder of the .mo files>
string(REPLACE "," ";" NAMES "${NAMES}")
set(body "")
set(table "")
foreach(name ${NAMES})
  file(READ ${DIR}/${name}.mo hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
  string(APPEND body "constexpr char k_${name}[] = {${bytes}};\n")
  string(APPEND table "        {\"${name}\", std::string_view(k_${name}, ${size})},\n")
endforeach()
file(WRITE ${OUT}.tmp "// Made by po/embed_catalogs.cmake from po/*.po; do not edit.
#include \"app/texts/built_in_catalogs.hpp\"

#include <array>
#include <utility>

namespace pm::app {
namespace {
${body}
}  // namespace

std::optional<std::string_view> builtInCatalog(std::string_view name) {
    static const std::pair<std::string_view, std::string_view> catalogs[] = {
${table}        {\"\", {}}};
    for (const auto& [n, bytes] : catalogs)
        if (!n.empty() && n == name) return bytes;
    return std::nullopt;
}

}  // namespace pm::app
")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
