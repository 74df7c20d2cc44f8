#include "platform/db/SqlTextFolding.h"

#include "platform/db/SqlEngineRules.h"
#include "platform/db/SqlServerObjects.h"

namespace
{

// Upper and lower accented vowels with their plain vowel; PostgreSQL's translate() gets the
// same two strings, so both engines fold alike whatever the server's locale does with lower().
const char16_t kAccented[] = u"ÁÀÂÄÉÈÊËÍÌÎÏÓÒÔÖÚÙÛÜáàâäéèêëíìîïóòôöúùûüÑÇ";
const char16_t kPlain[] = u"aaaaeeeeiiiioooouuuuaaaaeeeeiiiioooouuuuñç";

} // namespace

QString FoldSearchText(const QString& text)
{
    static const QString accented = QString::fromUtf16(kAccented);
    static const QString plain = QString::fromUtf16(kPlain);
    QString folded = SqlEngineRules::Lower(text);
    for (QChar& c : folded) {
        const int i = accented.indexOf(c);
        if (i >= 0)
            c = plain.at(i);
    }
    return folded;
}

void RegisterSearchFolding(TSqlServerObjects& objects)
{
    const QString body = QStringLiteral("SELECT translate(lower(p), '%1', '%2')")
                             .arg(QString::fromUtf16(kAccented), QString::fromUtf16(kPlain));
    TSqlServerFunction f = SqlScalarFunction(
        QString::fromLatin1(SqlTextFolding::kFunction), 1,
        [](TSqlFunctionCall& call) {
            const QVariant v = call.args.value(0);
            return v.isNull() ? QVariant() : QVariant(FoldSearchText(v.toString()));
        },
        QStringLiteral("(p text) RETURNS text"), body, QStringLiteral("sql"),
        QStringLiteral("IMMUTABLE"));
    // It reads no table: inlined into each search, not called once per row.
    f.pgFixedSearchPath = false;
    objects.Add(std::move(f));
}
