// A text the core puts together from several lookups, read through the built-in catalogs: each
// count takes the form the language's own plural rule gives it (French says "0 entrée", German
// "0 Einträge"), and a count nested in another lands inside the translated sentence.

#include <gtest/gtest.h>

#include <string>

#include "app/texts/built_in_catalogs.hpp"
#include "core/backup_restore.hpp"
#include "core/message_catalog.hpp"

namespace pm::core {
namespace {

MessageCatalog catalogOf(const char* lang) {
    return MessageCatalog::fromMo(*app::builtInCatalog(lang));
}

TEST(TranslatedTexts, RestoreSummaryCountsByTheLanguagesRule) {
    struct Case {
        const char* lang;
        std::size_t added, merged, entries, photos;
        const char* summary;
    };
    const Case cases[] = {
        {"de", 1, 0, 0, 0, "1 Tag hinzugefügt"},
        {"de", 0, 2, 1, 0, "2 Tage zusammengeführt (1 Eintrag hinzugefügt)"},
        {"de", 3, 1, 0, 2,
         "3 Tage hinzugefügt, 1 Tag zusammengeführt (0 Einträge hinzugefügt), 2 Fotos"},
        {"fr", 1, 0, 0, 1, "1 jour ajouté, 1 photo"},
        {"fr", 0, 1, 0, 0, "1 jour fusionné (0 entrée en plus)"},
        {"fr", 2, 3, 4, 0, "2 jours ajoutés, 3 jours fusionnés (4 entrées en plus)"},
        {"fr", 0, 0, 0, 0, "rien de nouveau : cet appareil a déjà tout"},
    };
    for (const Case& c : cases) {
        RestorePlan plan;
        plan.daysAdded = c.added;
        plan.daysMerged = c.merged;
        plan.entriesAdded = c.entries;
        plan.photosTaken = c.photos;
        EXPECT_EQ(restoreSummary(plan, catalogOf(c.lang)), c.summary) << c.lang;
    }
}

}  // namespace
}  // namespace pm::core
