// Filter expressions of the datasets: compiled against a dataset of every common field type,
// with each option, and evaluated on its rows.
#include "FuzzSupport.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/FilterExpression.h"

#include <QDateTime>

namespace
{
// In-memory dataset whose three rows give a filter an ordinary value, a null and an edge case in
// the columns it can name.
class TDatosFuzz : public TDataSet
{
protected:
    void InternalOpen() override
    {
        DefineColumns({{"CODIGO", ftInteger, 0},
                       {"NOMBRE", ftString, 30},
                       {"IMPORTE", ftFloat, 0},
                       {"FECHA", ftDateTime, 0},
                       {"ACTIVO", ftBoolean, 0}});
        LoadRow({1, QStringLiteral("Ñandú 'uno'"), 1.5, QDateTime(QDate(2024, 2, 29), QTime(10, 0)), true});
        // Null in every column, so that operators also meet operands without a value.
        LoadRow({QVariant(), QString(), QVariant(), QVariant(), QVariant()});
        LoadRow({-7, QStringLiteral("%*_[x]"), -0.0, QDateTime(QDate(1899, 12, 30), QTime()), false});
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    AplicacionFuzz();
    // Built on the first input and kept for the process; later runs only move its cursor, which
    // First() rewinds before each pass.
    static TDatosFuzz* ds = [] {
        auto* d = new TDatosFuzz;
        d->Open();
        return d;
    }();
    const QString texto = TextoFuzz(data, size);
    for (TFilterOptions opciones : {0, int(foCaseInsensitive), int(foNoPartialCompare)}) {
        // A refused text or a failed evaluation ends only this option's pass; any other exception
        // type escapes and stops the fuzzer.
        try {
            TFilterExpression e(texto, *ds, opciones);
            for (ds->First(); !ds->Eof(); ds->Next())
                (void)e.Evaluate();
        } catch (const EDatabaseError&) {
        }
    }
    return 0;
}
