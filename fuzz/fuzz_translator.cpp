// Any statement text through the SQL translator of both engines: a refusal is an answer, a
// crash or a read outside the tokens is a finding.
#include "FuzzSupport.h"
#include "platform/db/SqlTranslator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString sql = TextoFuzz(data, size);
    for (TSqlEngine engine : {TSqlEngine::SQLite, TSqlEngine::PostgreSQL}) {
        TSqlTranslator tr(engine);
        tr.SetDatabase(QStringLiteral("XOQ1"));
        tr.SetServerObjects({QStringLiteral("FNTELVAN_GETTOKEN")}, {QStringLiteral("SPTELVAN_PRUEBA")});
        (void)tr.Translate(sql);
    }
    return 0;
}
