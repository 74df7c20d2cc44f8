/*
 * Turns a field's type into a screen width and into a type name. Widths are fixed for common
 * types; the rest fall through to TamanoDatos, whose byte counts then serve as characters. The two
 * public switches are independent, so a new type has to be added to each, or it gets the default.
 */
#include "core/data/routines/RutinasComunes.h"

namespace
{

// Bytes a value of the field takes in a record buffer of the component library, which is the
// width used for the types without a fixed screen width.
int TamanoDatos(const TField& campo)
{
    switch (campo.DataType()) {
    case ftString:
    case ftFixedChar:
        // One more for the closing null: a field of 20 gives 21.
        return campo.Size() + 1;
    case ftWideString:
        // UTF-16 takes two bytes per character, the closing null included: a field of 20 gives 42.
        return (campo.Size() + 1) * 2;
    case ftBoolean:
    case ftWord:
        return 2;
    case ftAutoInc:
        return 4;
    case ftCurrency:
    case ftLargeint:
        return 8;
    case ftBytes:
        return campo.Size();
    case ftVarBytes:
        // The two extra bytes hold the length that precedes the data.
        return campo.Size() + 2;
    case ftGuid:
        return campo.Size() + 1;
    case ftFMTBcd:
        return 34;
    default:
        // Types without a case, such as ftBlob and ftGraphic, have width 0, the same answer as a
        // missing field.
        return 0;
    }
}

} // namespace

int AnchoVisualCampo(const TField* Campo)
{
    if (!Campo)
        return 0;
    switch (Campo->DataType()) {
    case ftSmallint:
        return 5;
    case ftInteger:
    case ftFloat:
    case ftBCD:
        return 13;
    case ftDate:
    case ftDateTime:
    case ftMemo:
        // Ten characters fit "dd/mm/yyyy"; a ftDateTime gets no room for its time.
        return 10;
    case ftTime:
        return 8;
    default:
        return TamanoDatos(*Campo);
    }
}

QString NombreTipoCampo(TFieldType Tipo)
{
    switch (Tipo) {
    case ftString:
        return QStringLiteral("ftString");
    case ftSmallint:
        return QStringLiteral("ftSmallint");
    case ftInteger:
        return QStringLiteral("ftInteger");
    case ftWord:
        return QStringLiteral("ftWord");
    case ftBoolean:
        return QStringLiteral("ftBoolean");
    case ftFloat:
    case ftBCD:
        // Both types share one name, so the text cannot be turned back into the exact type:
        // "ftBCD" never comes out of here.
        return QStringLiteral("ftFloat");
    case ftCurrency:
        return QStringLiteral("ftCurrency");
    case ftDate:
        return QStringLiteral("ftDate");
    case ftTime:
        return QStringLiteral("ftTime");
    case ftDateTime:
        return QStringLiteral("ftDateTime");
    case ftBytes:
        return QStringLiteral("ftBytes");
    case ftVarBytes:
        return QStringLiteral("ftVarBytes");
    case ftAutoInc:
        return QStringLiteral("ftAutoInc");
    case ftBlob:
        return QStringLiteral("ftBlob");
    case ftMemo:
        return QStringLiteral("ftMemo");
    case ftGraphic:
        return QStringLiteral("ftGraphic");
    case ftFmtMemo:
        return QStringLiteral("ftFmtMemo");
    default:
        return QStringLiteral("ftUnknown");
    }
}
