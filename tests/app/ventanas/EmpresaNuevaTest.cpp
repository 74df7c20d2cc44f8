// A company made by the program's first start, with no table made by anyone else: a stock
// movement is posted (the stock module's tables appear as it needs them) and the invoicing lock
// is taken at once, on both engines.
#include "ProgramaCompletoTestSupport.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/base/Reloj.h"
#include "platform/db/SqlCatalogue.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/mainwindow/MenuLateral.h"
#include "core/shell/mainwindow/TfKMUVMENU.h"
#include "platform/ui/Controles.h"
#include "pos/TMDPuntoVenta.h"
#include "sales/orders/TMDPedidos.h"
#include "sales/quotes/TMDOfertas.h"
#include "stock/TMDAlmacen.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{

class EmpresaNueva : public TProgramaCompletoPrueba
{
protected:
    // Runs the menu entry whose text (without "&") ends with Opcion and checks that it opened a
    // window of class Clase without a message; every window is closed again.
    void AbreDesdeElMenu(const QString& Opcion, const char* Clase)
    {
        SCOPED_TRACE(Clase);
        TMainMenu* menu = m_arranque->Principal()->MainMenu1;
        QString ruta;
        for (const QString& r : RecopilarOpcionesMenu(menu->Items()))
            if (QString(r).remove('&').endsWith(Opcion))
                ruta = r;
        ASSERT_FALSE(ruta.isEmpty());
        const qsizetype antes = m_mensajes.Shown().size();
        ASSERT_TRUE(EjecutarOpcionMenu(menu, ruta));
        QApplication::processEvents();
        QMdiArea* area = EntornoVentanas().AreaMDI;
        ASSERT_NE(area, nullptr);
        QStringList abiertas;
        for (QMdiSubWindow* s : area->subWindowList())
            if (s->widget())
                abiertas << QString::fromLatin1(s->widget()->metaObject()->className());
        EXPECT_TRUE(abiertas.contains(QString::fromLatin1(Clase))) << abiertas.join(',').toStdString();
        EXPECT_EQ(MensajesDesde(antes), "");
        area->closeAllSubWindows();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_P(EmpresaNueva, SeRegistraUnMovimientoDeAlmacenYSeTomaElBloqueoDeFacturacion)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    ASSERT_FALSE(Empresa().Catalogue().TableExists("MOVIMTO"));
    ASSERT_FALSE(Empresa().Catalogue().TableExists("LOCKTAB"));
    const qsizetype antes = m_mensajes.Shown().size();

    auto* almacen = qobject_cast<TMDAlmacen*>(
        TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDAlmacen")));
    ASSERT_NE(almacen, nullptr);
    EXPECT_EQ(ModuloDatos->EjecutarSentenciaSQL(
                  "INSERT INTO ARTICULO (Codigo, Descripcion) VALUES ('A1', 'Tornillo')",
                  "Database"),
              "");
    int numero = 0;
    QString error;
    const QDateTime hoy = QDateTime(Reloj::Hoy(), QTime(0, 0));
    ASSERT_TRUE(almacen->InsertarMovimiento(
        "A1", hoy, QDateTime(QDate(1899, 12, 30), QTime(10, 0)), "EC", 0, {}, 5,
        TImporte::DeDouble(12.5), TImporte::DeDouble(62.5), 0, 0, {}, {}, {}, {}, {}, {}, numero,
        error))
        << error.toStdString() << MensajesDesde(antes);
    EXPECT_GT(numero, 0);
    const TSqlResult r =
        Empresa().Execute("SELECT SUM(Cantidad) FROM MOVIMTO WHERE CodigoArticulo = 'A1'");
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_DOUBLE_EQ(r.rows.value(0).value(0).toDouble(), 5.0);

    // A wait for a busy company database lasts the whole busy time-out, far longer than taking
    // the lock at once on a loaded machine.
    QElapsedTimer reloj;
    reloj.start();
    ASSERT_NO_THROW(ModuloDatos->LockTableON(QStringLiteral("Facturacion")));
    EXPECT_TRUE(ModuloDatos->LockTableActivo());
    EXPECT_LT(reloj.elapsed(), Empresa().Params().busyTimeoutMs);
    ModuloDatos->LockTableOFF();

    EXPECT_EQ(MensajesDesde(antes), "");
    EXPECT_EQ(m_terminaciones, 0);
}

// The order windows, notes and baskets reach the order data module the main window made for the
// company, and it works on the tables the program created.
TEST_P(EmpresaNueva, ElModuloDePedidosDeLaEmpresaNumeraElPrimerPedido)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    TMDPedidos* pedidos = MDPedidos();
    ASSERT_NE(pedidos, nullptr);
    EXPECT_EQ(pedidos->NuevoNumeroRegistro(0), 1) << pedidos->Comun().MsgCallBack.toStdString();
}

// The quote entry opens from its menu entry on the new company, on the last (here no) quote,
// without a message, and the company's quote module gives the first quote its number.
TEST_P(EmpresaNueva, ElMenuAbreLaIntroduccionDeOfertas)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    TMDOfertas* ofertas = MDOfertas();
    ASSERT_NE(ofertas, nullptr);
    EXPECT_EQ(ofertas->NuevoNumeroOferta(-1), 1);
    AbreDesdeElMenu(QStringLiteral("Introducción de Ofertas a Clientes"), "TfOCLIOFER");
}

TEST_P(EmpresaNueva, ElMenuAbreLosMaestrosDeOfertas)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    AbreDesdeElMenu(QStringLiteral("Maestro de Márgenes de Ofertas"), "TfOCLIMARG");
    AbreDesdeElMenu(QStringLiteral("Maestro de Motivos de Denegación de Ofertas"), "TfOCLIMDEN");
}

TEST_P(EmpresaNueva, ElMenuAbreLosTicketsTactilesEnModoPLU)
{
    ASSERT_NO_FATAL_FAILURE(PrimerArranque());
    ASSERT_TRUE(ModuloDatos->CreacionTablasSentenciaSQL(QStringLiteral("SELECT * FROM PARAPUNT"),
                                                        QStringLiteral("Database")));
    ASSERT_TRUE(Empresa().Execute("INSERT INTO PARAPUNT (IdRegistro, PantallaModoPLU) VALUES (1, 'SI')").ok);
    auto* tpv = qobject_cast<TMDPuntoVenta*>(TRegistroClases::Instance().InstanciaDe(QStringLiteral("TMDPuntoVenta")));
    ASSERT_NE(tpv, nullptr);
    ASSERT_TRUE(tpv->RefrescarParametros());
    AbreDesdeElMenu(QStringLiteral("Introducción de Tickets"), "TfPUNTTIC2");
}

INSTANTIATE_TEST_SUITE_P(Motores, EmpresaNueva,
                         ::testing::Values(TMotorPrograma::SQLite, TMotorPrograma::PostgreSQL),
                         NombreMotorPrograma);

} // namespace
