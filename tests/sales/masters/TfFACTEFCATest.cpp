// The analysis-group specification window driven as a real widget: its checks, the pair as
// key, continuous entry by customer group, the default range line and the deletion of ranges.
#include "core/data/module/ModuloDatosAFixture.h"

#include "core/data/components/TXOQTable.h"
#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "platform/ui/ControlesDatos.h"
#include "sales/masters/RegistroMaestrosVentas.h"
#include "sales/masters/TfFACTEFCA.h"

#include <QApplication>
#include <QPushButton>

namespace
{

// Drives one TfFACTEFCA over a fresh company database. SetUp stores the groups the checks look up
// and opens the window; Nueva types and saves a specification through the table's fields, and
// Mostrado and Cuenta read back the messages and the rows.
class EspecificacionesGrupo : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from the base, so it has to be
        // asked about here before modulo is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ModuloDatos = modulo.get();
        // The profile names give the two labels their text: ZONA becomes "ZONA de Cliente" and
        // FAMILIA "FAMILIA de Artículo".
        modulo->PerfilesCategoriasGA = [] { return QStringLiteral("Cliente=ZONA\r\nArticulo=FAMILIA"); };
        for (const char* t : {"GACLIART", "GACLIARR", "GRANALIS", "BLOBTAB", "PARACONT"})
            Tabla(QString::fromLatin1(t));
        Sql("INSERT INTO PARACONT (IdRegistro, DigitosCuentas) VALUES (1, 7)");
        // The doubled quote stores the code O'K, so the lookups and key filters of these tests run
        // with a quote inside the value. X1 has a category that neither profile names.
        Sql("INSERT INTO GRANALIS (Codigo, Descripcion, CategoriaGrupo) VALUES ('O''K', 'Zona O''K', 'ZONA'),"
            " ('F1', 'Familia 1', 'FAMILIA'), ('X1', 'Otra', 'OTRA')");
        w = std::make_unique<TfFACTEFCA>();
        w->show();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes while the module pointer and the database still stand, since its tables
        // belong to them.
        w.reset();
        ModuloDatos = nullptr;
        ModuloDatosATest::TearDown();
    }

    TSqlResult Sql(const QString& sql, const QVariantList& valores = {})
    {
        TSqlResult r = Empresa().Execute(sql, valores);
        EXPECT_TRUE(r.ok) << qPrintable(sql) << " -> " << qPrintable(r.error);
        return r;
    }
    qint64 Cuenta(const QString& sql) { return Sql(sql).rows.value(0).value(0).toLongLong(); }
    bool Mostrado(const QString& texto) const
    {
        for (const auto& e : sink.Shown())
            if (e.text == texto)
                return true;
        return false;
    }
    void Poner(const QString& campo, const QVariant& valor) { w->Table1->FieldByName(campo)->SetValue(valor); }
    QVariant Valor(const QString& campo) { return w->Table1->FieldByName(campo)->Value(); }

    // A new specification of the pair, saved with Conforme.
    void Nueva(const QString& cliente, const QString& articulo, const QString& cuenta = {})
    {
        // A saved or refused specification leaves the window inserting, so a further call
        // overwrites the record being entered instead of adding again.
        if (w->Estado() == TEstadoMaestro::Consulta)
            w->AgregarClick();
        Poner("GrupoAnalisisCliente", cliente);
        Poner("GrupoAnalisisArticulo", articulo);
        Poner("CuentaVentas", cuenta);
        Poner("PrecioVenta", 18);
        w->pbConformeClick();
    }

    std::unique_ptr<TfFACTEFCA> w;
};

TEST_P(EspecificacionesGrupo, AperturaYComprobaciones)
{
    EXPECT_EQ(w->Caption(), "Maestro de Especificaciones de Grupos de Análisis de Cliente-Artículo");
    EXPECT_EQ(w->LabelGACliente->Caption(), "ZONA de Cliente");
    EXPECT_EQ(w->LabelGAArticulo->Caption(), "FAMILIA de Artículo");
    EXPECT_EQ(w->PageControl1->ActivePage(), w->General);
    EXPECT_EQ(w->Estado(), TEstadoMaestro::Consulta);

    struct Caso {
        const char* cliente;
        const char* articulo;
        const char* cuenta;
        const char* mensaje; // "" when saved
    };
    // The order matters: a refused case stays in insertion and the next one types over it. With
    // DigitosCuentas at 7, the six digits of 700000 and the eight of 70000001 are refused and
    // 7000001 is stored; an empty account is accepted too.
    const Caso casos[] = {
        {"NADA", "F1", "", "No existe el Grupo de Análisis del Cliente"},
        {"O'K", "NADA", "", "No existe el Grupo de Análisis del Artículo"},
        {"O'K", "F1", "700000", "El número de dígitos de la Cuenta de Ventas es incorrecto"},
        {"O'K", "F1", "70000001", "El número de dígitos de la Cuenta de Ventas es incorrecto"},
        {"O'K", "F1", "7000001", ""},
        {"O'K", "X1", "", ""}, // another category passes, without a description
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.cliente) + "/" + c.articulo + "/" + c.cuenta);
        sink.Clear();
        Nueva(c.cliente, c.articulo, c.cuenta);
        if (*c.mensaje) {
            EXPECT_TRUE(Mostrado(c.mensaje));
            EXPECT_EQ(w->Estado(), TEstadoMaestro::Insercion);
        } else {
            EXPECT_TRUE(sink.Shown().isEmpty());
        }
    }
    // Two of the six cases are stored, O'K with F1 and O'K with X1.
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GACLIART WHERE GrupoAnalisisCliente = 'O''K'"), 2);
    // After a save the next specification starts with the same customer group.
    ASSERT_EQ(w->Estado(), TEstadoMaestro::Insercion);
    EXPECT_EQ(Valor("GrupoAnalisisCliente").toString(), "O'K");
    // The pair is the key: an existing one is refused when the article group is left.
    sink.Clear();
    // O'K was carried over from the last save, so typing F1 completes a pair that is already
    // stored.
    Poner("GrupoAnalisisArticulo", "F1");
    EXPECT_FALSE(w->SalirGrupoArticulo());
    EXPECT_TRUE(Mostrado("¡ Ya existe el registro !"));
    w->pbCancelarClick();
    // The table is read again so that First and Last go by the key: F1 comes before X1.
    w->pbRefrescarClick();
    w->Table1->First();
    EXPECT_EQ(Valor("GrupoAnalisisArticulo").toString(), "F1");
    EXPECT_EQ(Valor("DescripcionGACliente").toString(), "Zona O'K");
    EXPECT_EQ(Valor("DescripcionGAArticulo").toString(), "Familia 1");
    w->Table1->Last();
    EXPECT_EQ(Valor("GrupoAnalisisArticulo").toString(), "X1");
    // X1 exists, but outside the FAMILIA category, so its description stays empty although
    // GRANALIS has one.
    EXPECT_EQ(Valor("DescripcionGAArticulo").toString(), "");
    EXPECT_TRUE(w->EditGrupoAnalisisCliente->isReadOnly()); // a saved pair does not change
}

TEST_P(EspecificacionesGrupo, RangosYEliminacion)
{
    Nueva("O'K", "F1");
    // Saving began another specification; cancelling it returns to the stored pair, which the
    // ranges need as their master.
    w->pbCancelarClick();
    w->Table1->First();
    w->PageControl1->SetActivePage(w->Rango);
    TXOQTable* rango = w->EspecificacionRango;
    ASSERT_TRUE(rango->Active());
    for (int linea = 1; linea <= 2; ++linea) {
        rango->Append();
        EXPECT_EQ(rango->FieldByName("Linea")->AsInteger(), linea);
        EXPECT_EQ(rango->FieldByName("DesdeFecha")->AsDateTime().date(), QDate(1900, 1, 1));
        EXPECT_EQ(rango->FieldByName("HastaFecha")->AsDateTime().date(), QDate(9940, 12, 31));
        EXPECT_EQ(rango->FieldByName("DesdeCantidad")->AsFloat(), 0);
        EXPECT_EQ(rango->FieldByName("HastaCantidad")->AsFloat(), 999999999);
        rango->FieldByName("PrecioVenta")->SetValue(10 + linea);
        EXPECT_TRUE(w->SalirRango());
    }
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GACLIARR WHERE GrupoAnalisisCliente = 'O''K' AND GrupoAnalisisArticulo = 'F1'"), 2);
    // Answers the deletion's question; the specification and its two ranges must then go together.
    sink.Script({"SI"});
    w->Eliminar1Click();
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GACLIART"), 0);
    EXPECT_EQ(Cuenta("SELECT COUNT(*) FROM GACLIARR"), 0);
}

INSTANTIATE_FOR_ENGINES(EspecificacionesGrupo);

TEST(RegistroMaestrosVentas, LaVentanaDeEspecificacionesEstaRegistrada)
{
    // This test has no fixture, so it registers the windows itself before asking for one.
    RegistrarMaestrosVentas();
    EXPECT_TRUE(TRegistroClases::Instance().TieneVentana("TfFACTEFCA"));
}

} // namespace
