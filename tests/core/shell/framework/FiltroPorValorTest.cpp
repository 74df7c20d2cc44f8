/*
 * Checks how a filter by value becomes a condition and how it is applied to a table. Two plain
 * tests call CondicionFiltroPorValor and OperadorFiltroPorValor directly, with no window. The
 * fixture tests go through the menu click: SetUp inserts rows, opens the table and names the menu
 * entries, Filtrar picks a column and scripts the answer, and Codigos reads back the rows that
 * remain.
 */
#include "core/shell/framework/FiltroPorValor.h"

#include "VentanaTestSupport.h"

namespace
{

// Dataset with its columns defined in code, one float, one string and one integer, so the
// condition text can be checked for each of these types without a table behind it.
class TDataSetCampos : public TDataSet
{
protected:
    void InternalOpen() override
    {
        DefineColumns({{"Importe", ftFloat, 0}, {"Nombre", ftString, 20}, {"Cantidad", ftInteger, 0}});
    }
};

TEST(FiltroPorValorCondicion, ConditionsByOperatorAndFieldType)
{
    TDataSetCampos ds;
    // The columns are defined in InternalOpen, so Open has to come before FieldByName.
    ds.Open();
    const TField* importe = ds.FieldByName("Importe");
    const TField* nombre = ds.FieldByName("Nombre");
    const TField* cantidad = ds.FieldByName("Cantidad");
    // A float gets a margin of 0.1 on each bound: 12,5 with "=" becomes 12.4 to 12.6, and 1.234,5
    // with ">=" starts at 1234.4. Answers use a decimal comma and a point for thousands; the
    // condition uses a decimal point. String and integer values are quoted and get no margin.
    const struct {
        const TField* campo;
        const char* operador;
        const char* valor;
        const char* condicion;
    } casos[] = {
        {importe, "=", "12,5", "(Importe >= 12.400000) AND (Importe <= 12.600000)"},
        {importe, ">=", "1.234,5", "(Importe >= 1234.400000)"},
        {nombre, "=", "ACME", "(Nombre = 'ACME')"},
        {nombre, "LIKE", "cme", "(Nombre LIKE '%cme%')"},
        // A typed quote stays inside the literal.
        {nombre, "=", "x' OR '1'='1", "(Nombre = 'x'' OR ''1''=''1')"},
        {cantidad, "<=", "7", "(Cantidad <= '7')"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(CondicionFiltroPorValor(c.campo, c.operador, c.valor), c.condicion) << c.valor;
    EXPECT_THROW(CondicionFiltroPorValor(importe, "=", "doce"), EDatabaseError);
}

TEST(FiltroPorValorCondicion, OperatorComesFromTheEntryName)
{
    EXPECT_EQ(OperadorFiltroPorValor("FiltrarRegistrosporValorIgualA"), "=");
    EXPECT_EQ(OperadorFiltroPorValor("FiltrarRegistrosporContieneA"), "LIKE");
    EXPECT_EQ(OperadorFiltroPorValor("FiltrarRegistrosporValorDesde"), ">=");
    EXPECT_EQ(OperadorFiltroPorValor("FiltrarRegistrosporValorHasta"), "<=");
    EXPECT_EQ(OperadorFiltroPorValor("filtrarregistrosporvaloriguala"), "<=");
}

class FiltroPorValor : public TVentanaPrueba
{
protected:
    void SetUp() override
    {
        TVentanaPrueba::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it must
        // be checked here before the connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Five amounts a tenth apart around 12.5 put rows on and just beyond the margin; 20 lies
        // far outside it.
        for (const auto& [codigo, importe] :
             QList<QPair<QString, double>>{{"A", 12.3}, {"B", 12.4}, {"C", 12.5}, {"D", 12.6},
                                           {"E", 12.7}, {"F", 20}})
            ASSERT_TRUE(Empresa()
                            .Execute("INSERT INTO DOCUM (Codigo, Nombre, Importe) VALUES (?, ?, ?)",
                                     {codigo, "Cliente " + codigo, importe})
                            .ok);
        CrearVentana();
        tabla->Open();
        for (const char* nombre : {"FiltrarRegistrosporValorIgualA", "FiltrarRegistrosporContieneA",
                                   "FiltrarRegistrosporValorDesde", "FiltrarRegistrosporValorHasta"}) {
            // Filtrar finds the entry with findChild on the window, so it needs both this owner
            // and this name.
            auto* e = new TMenuItem(ventana, nombre);
            e->SetName(nombre);
        }
    }

    bool Filtrar(const char* entrada, const char* columna, const QString& respuesta)
    {
        // A column name that is not in the grid leaves the previous selection in place.
        for (int i = 0; i < rejilla->Columns.Count(); ++i)
            if (rejilla->Columns[i]->FieldName == columna)
                rejilla->SetSelectedIndex(i);
        // The answer must be queued before the click, because the prompt is answered during that
        // call.
        sink.Script({respuesta});
        return marco->FiltrarRegistrosporValorClick(ventana->findChild<QObject*>(entrada),
                                                    rejilla);
    }

    // Walks the whole table and leaves the cursor at the end.
    QStringList Codigos()
    {
        QStringList codigos;
        for (tabla->First(); !tabla->Eof(); tabla->Next())
            codigos << tabla->FieldByName("Codigo")->AsString();
        return codigos;
    }
};

TEST_P(FiltroPorValor, EqualToAFloatKeepsTheRowsWithinATenth)
{
    ASSERT_EQ(rejilla->SelectedField() != nullptr, true);
    EXPECT_TRUE(Filtrar("FiltrarRegistrosporValorIgualA", "Importe", "12,5"));
    EXPECT_EQ(Codigos(), QStringList({"B", "C", "D"}));
    // The value shown in the prompt was the field's own, with the name abbreviated.
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().text, "Introduzca el valor del campo Importe");
}

TEST_P(FiltroPorValor, ConditionsAccumulate)
{
    EXPECT_TRUE(Filtrar("FiltrarRegistrosporValorDesde", "Importe", "12,4"));
    EXPECT_TRUE(Filtrar("FiltrarRegistrosporValorHasta", "Importe", "12,6"));
    // Each bound carries its own margin: 12,4 drops to 12.3 and 12,6 rises to 12.7, so A and E
    // stay in and F is left out.
    EXPECT_EQ(tabla->FiltroUsuario(), "(Importe >= 12.300000) AND (Importe <= 12.700000)");
    EXPECT_EQ(Codigos(), QStringList({"A", "B", "C", "D", "E"}));
    // "e C" spans the space in "Cliente C", so one row matches, and the earlier conditions still
    // hold.
    EXPECT_TRUE(Filtrar("FiltrarRegistrosporContieneA", "Nombre", "e C"));
    EXPECT_EQ(Codigos(), QStringList({"C"}));
}

TEST_P(FiltroPorValor, RefusalsApplyNothing)
{
    // "contains" on a numeric column, an empty answer, a pending edit.
    EXPECT_FALSE(Filtrar("FiltrarRegistrosporContieneA", "Importe", "1"));
    EXPECT_FALSE(Filtrar("FiltrarRegistrosporValorIgualA", "Nombre", ""));
    tabla->Edit();
    EXPECT_FALSE(Filtrar("FiltrarRegistrosporValorIgualA", "Nombre", "Cliente A"));
    // The edit is ended before Codigos moves the cursor.
    tabla->Cancel();
    EXPECT_TRUE(tabla->FiltroUsuario().isEmpty());
    EXPECT_EQ(Codigos().size(), 6);
}

TEST_P(FiltroPorValor, TypedQuotesNeverChangeTheStatement)
{
    // If the quote closed the literal, '1'='1' would hold for each row and all six codes would
    // come back.
    EXPECT_TRUE(Filtrar("FiltrarRegistrosporValorIgualA", "Nombre", "x' OR '1'='1"));
    EXPECT_TRUE(Codigos().isEmpty());
}

TEST_P(FiltroPorValor, AnUnreadableNumberIsReportedAndApplyNothing)
{
    // The conversion error is turned into a warning and a false result instead of reaching the
    // caller.
    EXPECT_FALSE(Filtrar("FiltrarRegistrosporValorHasta", "Importe", "doce"));
    ASSERT_FALSE(sink.Shown().isEmpty());
    EXPECT_EQ(sink.Shown().last().kind, "A");
    EXPECT_TRUE(sink.Shown().last().text.startsWith(
        "¡No ha sido posible filtrar registros! Motivo: 'doce'"));
    EXPECT_TRUE(tabla->FiltroUsuario().isEmpty());
}

INSTANTIATE_FOR_ENGINES(FiltroPorValor);

} // namespace
