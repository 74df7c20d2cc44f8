// The batch-invoicing window's access to the invoices it wrote ("Editar", double click, Enter and
// Tab in the grid), the marks the same keys toggle before, its colours, and the pending-TicketBAI
// reminder when it closes; on both engines.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/Temas.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/AccesosFacturacion.h"
#include "sales/invoices/TfFACTFAC2.h"

#include <QApplication>
#include <QTableWidget>
#include <QTest>

class EdicionLotes : public VentanaLotes
{
protected:
    void SetUp() override
    {
        VentanaLotes::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString base = Empresa().DatabaseName();
        TRegistroClases::Instance().RegistrarVentana("TfFACTHFAC", [base](QWidget* p) { return new TVentanaFacturaLotes(p, base); });
        comprobaciones = 0;
        anterior = ComprobacionFacturasTBAIPendientes();
        ComprobacionFacturasTBAIPendientes() = [this] { ++comprobaciones; };
    }
    void TearDown() override
    {
        delete w.data();
        ComprobacionFacturasTBAIPendientes() = anterior;
        TRegistroClases::Instance().Eliminar("TfFACTHFAC");
        ModoHistoricoFacturas.clear();
        VentanaLotes::TearDown();
    }
    // The grid row whose description begins so.
    int Fila(const QString& inicio)
    {
        for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
            if (w->DBGrid1->item(r, 0)->text().trimmed().remove("✔ ").startsWith(inicio))
                return r;
        ADD_FAILURE() << qPrintable(inicio);
        return -1;
    }
    // A key typed in the grid with the focus on it.
    void Tecla(int fila, Qt::Key tecla)
    {
        w->DBGrid1->setCurrentCell(fila, 0);
        w->DBGrid1->setFocus();
        QTest::keyClick(w->DBGrid1, tecla);
    }
    QString Marca(int fila) { return w->Calculo()->Temporal()[w->FilasVisibles()[fila]].Seleccionado; }
    static QColor Tema(unsigned c) { return QColorDeTColor(TemaAplicacion().GetBetterColor(TColor(c)), TemaAplicacion().Paleta); }

    std::function<void()> anterior;
    int comprobaciones = 0;
};

// Before the invoices are written Enter and Tab toggle the mark of the row; "Editar" is off.
TEST_P(EdicionLotes, TeclasMarcanAntesDeEscribir)
{
    Abrir();
    const int nota = Fila("Albarán Nº 2");
    EXPECT_EQ(Marca(nota), "*");
    EXPECT_EQ(w->DBGrid1->item(nota, 0)->foreground().color(), Tema(0x0000FF));
    Tecla(nota, Qt::Key_Return);
    EXPECT_EQ(Marca(nota), "");
    EXPECT_NE(w->DBGrid1->item(nota, 0)->foreground().color(), Tema(0x0000FF));
    EXPECT_EQ(w->EditTotalFacturable->text(), "15,00 ");
    Tecla(nota, Qt::Key_Tab);
    EXPECT_EQ(Marca(nota), "*");
    EXPECT_EQ(w->EditTotalFacturable->palette().color(QPalette::WindowText), Tema(0x0000FF));
    EXPECT_FALSE(w->pbEditar_Factura->isEnabled());
    EXPECT_EQ(w->pbEditar_FacturaClick(), nullptr);
    EXPECT_TRUE(TVentanaFacturaLotes::Abiertas().isEmpty());
    w->pbCalcularClick();
    // Computed invoices are all blue, and the keys no longer mark anything.
    for (int r = 0; r < w->DBGrid1->rowCount(); ++r)
        EXPECT_EQ(w->DBGrid1->item(r, 0)->foreground().color(), Tema(0xFF0000)) << r;
    EXPECT_EQ(w->EditTotalFacturable->palette().color(QPalette::WindowText), Tema(0xFF0000));
    Tecla(0, Qt::Key_Return);
    EXPECT_TRUE(TVentanaFacturaLotes::Abiertas().isEmpty());
}

TEST_P(EdicionLotes, EditarAbreLaFacturaEscrita)
{
    Abrir();
    w->pbCalcularClick();
    w->pbActualizarClick();
    ASSERT_EQ(Texto("SELECT NumeroFactura FROM FACTURA ORDER BY NumeroFactura"), "1;2") << qPrintable(Mensajes());
    ASSERT_TRUE(w->pbEditar_Factura->isEnabled());
    w->DBGrid1->setCurrentCell(Fila("Factura: 2"), 0);
    auto* v = dynamic_cast<TVentanaFacturaLotes*>(w->pbEditar_FacturaClick());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->Numero(), 2);
    EXPECT_EQ(v->modo, "");
    TVentanaFacturaLotes::CerrarAbiertas();
    // Enter, Tab and a double click on a row of the first invoice open it.
    Tecla(Fila("Factura: 1"), Qt::Key_Return);
    Tecla(Fila("Factura: 1"), Qt::Key_Tab);
    emit w->DBGrid1->cellDoubleClicked(Fila("Factura: 1"), 0);
    ASSERT_EQ(TVentanaFacturaLotes::Abiertas().size(), 3);
    for (TVentanaFacturaLotes* f : TVentanaFacturaLotes::Abiertas())
        EXPECT_EQ(f->Numero(), 1);
    TVentanaFacturaLotes::CerrarAbiertas();
    // An invoice no longer there: the user is told, no window stays open.
    Ejecutar("DELETE FROM FACTURA WHERE NumeroFactura = 2");
    w->DBGrid1->setCurrentCell(Fila("Factura: 2"), 0);
    EXPECT_EQ(w->pbEditar_FacturaClick(), nullptr);
    EXPECT_TRUE(MensajeMostrado("¡El registro solicitado no está disponible!"));
    EXPECT_TRUE(TVentanaFacturaLotes::Abiertas().isEmpty());
    // A user who may not open the invoice window gets none.
    Usuarios({TUsuario("OTRO", "Normal", {}, {}, "Histórico de Facturas")});
    CodigoUsuarioActivo = "OTRO";
    w->DBGrid1->setCurrentCell(Fila("Factura: 1"), 0);
    EXPECT_EQ(w->pbEditar_FacturaClick(), nullptr);
}

TEST_P(EdicionLotes, EditarProvisional)
{
    Parametro("ModalidadFacturacion", "Provisional");
    Abrir();
    w->pbCalcularClick();
    w->pbPrepararClick();
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 2) << qPrintable(Mensajes());
    ASSERT_TRUE(w->pbEditar_Factura->isEnabled());
    const int real = Contar("SELECT MAX(NumeroFactura) FROM FACTURA2");
    w->DBGrid1->setCurrentCell(Fila("Factura: " + QString::number(real)), 0);
    auto* v = dynamic_cast<TVentanaFacturaLotes*>(w->pbEditar_FacturaClick());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->modo, "Provisional");
    EXPECT_EQ(v->Numero(), real);
    // The next invoice window opened from the menu shows final invoices again.
    EXPECT_EQ(ModoHistoricoFacturas, "");
    TVentanaFacturaLotes::CerrarAbiertas();
    EXPECT_EQ(comprobaciones, 0);
}

// Closing the run goes back to a fresh selection window and reminds of TicketBAI invoices still
// to send; the window frees itself.
TEST_P(EdicionLotes, CerrarVuelveALaSeleccion)
{
    int selecciones = 0;
    TRegistroClases::Instance().RegistrarVentana("TfFACTFAC1", [&selecciones](QWidget* p) {
        ++selecciones;
        return new TForm(p);
    });
    Abrir();
    w->pbCalcularClick();
    w->pbActualizarClick();
    ASSERT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2) << qPrintable(Mensajes());
    w->pbSalirClick();
    EXPECT_EQ(comprobaciones, 1);
    EXPECT_EQ(selecciones, 1);
    QWidget* seleccion = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == "fFACTFAC1" && top->isVisible())
            seleccion = top;
    EXPECT_NE(seleccion, nullptr);
    delete seleccion;
    TRegistroClases::Instance().Eliminar("TfFACTFAC1");
    LiberarCerradas();
    EXPECT_TRUE(w.isNull());
}

INSTANTIATE_FOR_ENGINES(EdicionLotes);
