// The batch-invoicing run window driven as a real widget on both engines: its commands along
// the three roads (plain, provisional, TicketBAI), the signing test, and two workstations.
#include "TfFACTFAC2Test.h"

#include "core/shell/framework/RegistroClases.h"
#include "platform/ui/Controles.h"
#include "sales/invoices/DatosImpresionFactura.h"
#include "sales/invoices/TfFACTFAC2.h"

#include <QApplication>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class EjecucionLotes : public VentanaLotes
{
protected:
    void SetUp() override
    {
        VentanaLotes::SetUp();
        // The return inside the base SetUp leaves only that method, so each level has to repeat
        // this check before it touches the databases.
        if (IsSkipped() || HasFatalFailure())
            return;
        TRegistroClases::Instance().RegistrarVentana("TfFACTLFAC", [](QWidget* p) { return new TListadoFalso(p); });
        // The counter is static and outlives a test; without the reset, the 1 expected after
        // printing would include listings opened by earlier tests.
        TListadoFalso::abiertos = 0;
        // The preview's copies are work tables of the general database.
        Tabla("NOMBTTEM");
    }
    void TearDown() override
    {
        TRegistroClases::Instance().Eliminar("TfFACTLFAC");
        VentanaLotes::TearDown();
    }
    // The enabled commands, by name.
    QStringList Activos() const
    {
        QStringList n;
        // The result follows the order of this list, not the layout of the window, so expected
        // lists must keep it too. mid(2) drops the "pb" prefix: pbMarcar_Todo gives "Marcar_Todo".
        for (TSpeedButton* b : {w->pbCalcular, w->pbMarcar_Todo, w->pbDesmarcar_Todo, w->pbPreparar, w->pbDeshacer,
                                w->pbImprimir, w->pbRefrescar, w->pbPrevisualizar, w->pbActualizar})
            if (b->isEnabled() && !b->isHidden())
                n << b->objectName().mid(2);
        return n;
    }
};

TEST_P(EjecucionLotes, CaminoNormal)
{
    Abrir();
    EXPECT_EQ(w->Caption(), "Facturación de Albaranes");
    EXPECT_EQ(Activos(), (QStringList{"Calcular", "Marcar_Todo", "Desmarcar_Todo", "Refrescar"}));
    EXPECT_TRUE(w->pbPreparar->isHidden());
    EXPECT_TRUE(w->pbPrevisualizar->isHidden());
    // 10 + 5 of note 1 plus 20 of note 2, without their VAT; the trailing space is part of the
    // expected text.
    EXPECT_EQ(w->EditTotalFacturable->text(), "35,00 ");
    w->pbCalcularClick();
    EXPECT_EQ(Activos(), (QStringList{"Deshacer", "Actualizar"}));
    EXPECT_EQ(w->EtiquetaFacturadoFacturable->text(), "Importe Facturado");
    w->pbDeshacerClick();
    EXPECT_EQ(Activos(), (QStringList{"Calcular", "Marcar_Todo", "Desmarcar_Todo", "Refrescar"}));
    // Calculates again after the undo, so the invoices below also prove that undoing left nothing
    // behind that shifts the numbers.
    w->pbCalcularClick();
    w->pbActualizarClick();
    // Rows read "number,customer". AF does not join notes and numbering starts at PrimeraFactura =
    // 1, so note 1 becomes invoice 1 and note 2 becomes invoice 2.
    EXPECT_EQ(Texto("SELECT NumeroFactura, CodigoCliente FROM FACTURA ORDER BY NumeroFactura"), "1,1;2,2")
        << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
    w->pbImprimirClick();
    EXPECT_EQ(TListadoFalso::abiertos, 1);
    EXPECT_EQ(TListadoFalso::recibido.DesdeFactura, 1);
    EXPECT_EQ(TListadoFalso::recibido.HastaFactura, 2);
    EXPECT_FALSE(TListadoFalso::recibido.Opciones.Provisional);
}

TEST_P(EjecucionLotes, CaminoProvisional)
{
    // Set before opening, because the caption and the hidden command are already checked right
    // after it.
    Parametro("ModalidadFacturacion", "Provisional");
    Abrir();
    EXPECT_EQ(w->Caption(), "Facturación Provisional de Albaranes");
    EXPECT_TRUE(w->pbActualizar->isHidden());
    w->pbCalcularClick();
    EXPECT_TRUE(MensajeMostrado("Recuerde que los números de factura son provisionales."));
    EXPECT_EQ(Activos(), (QStringList{"Preparar", "Deshacer"}));
    w->pbPrepararClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA2"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    // Counts lines, not notes: two of note 1 and one of note 2 carry a provisional number.
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM LALBARAN WHERE NumeroFacturaProvisional > 0"), 3);
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
    w->pbImprimirClick();
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Provisional);
    EXPECT_EQ(TListadoFalso::recibido.Opciones.TablaFactura, "FACTURA2");
}

TEST_P(EjecucionLotes, CaminoTicketBAIYFirmaFallida)
{
    generales["TieneTicketBAI"] = "SI";
    Abrir();
    w->pbCalcularClick();
    EXPECT_EQ(Activos(), (QStringList{"Preparar", "Deshacer"}));
    w->pbPrepararClick();
    // An assertion that stops the test, since the steps below click these two commands.
    ASSERT_EQ(Activos(), (QStringList{"Previsualizar", "Actualizar"})) << qPrintable(Mensajes() + informes.join("\n"));
    w->pbPrevisualizarClick();
    EXPECT_TRUE(TListadoFalso::recibido.Opciones.Previsualizar);
    EXPECT_EQ(TListadoFalso::recibido.DesdeFactura, 1);
    // The signing test fails: nothing is numbered.
    servicios->certificado = "certificado caducado";
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_TRUE(MensajeMostrado("certificado caducado"));
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
    EXPECT_TRUE(servicios->firmadas.isEmpty());
    // An empty text lets the signing test pass. The second attempt follows with no new calculation
    // or preparation, so the failed one must have left the prepared invoices usable.
    servicios->certificado.clear();
    sink.Script({"SI"});
    w->pbActualizarClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 2) << qPrintable(Mensajes() + informes.join("\n"));
    EXPECT_EQ(servicios->firmadas.size(), 2);
    EXPECT_EQ(Activos(), (QStringList{"Imprimir"}));
}

TEST_P(EjecucionLotes, SinCandidatosQuedaAbiertaSinMotor)
{
    // Both notes carry the grouping AF, so selecting ME leaves no candidate.
    sel.TipoAgrupacion = "ME";
    Abrir();
    EXPECT_FALSE(w->ExistenDatos());
    EXPECT_TRUE(MensajeMostrado("No existen datos para procesar"));
    // The handler is called directly, whatever the state of its button, and must still create
    // nothing.
    w->pbCalcularClick();
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);
}

// The preview reads the prepared invoices from copies on the general database, which a real
// filling of the print data finds; the copies go when the window does.
TEST_P(EjecucionLotes, PrevisualizacionDeLasFacturasPreparadas)
{
    for (const char* t : {"PARAALMA", "LPEDIDO", "COBRO", "PAGO", "ENTIDAD", "BANCO", "TRANSPRT", "FACTROB", "LFACTROB",
                          "DOCUTRON", "IMPRESO", "CTRLIMPR", "PARACONT", "CLIEARTI"})
        Tabla(QString::fromLatin1(t));
    generales["TieneTicketBAI"] = "SI";
    Abrir();
    w->pbCalcularClick();
    w->pbPrepararClick();
    w->pbPrevisualizarClick();
    // A copy, because the second preview overwrites the static selection and the two are compared
    // at the end.
    const TOpcionesListadoFacturas o = TListadoFalso::recibido.Opciones;
    EXPECT_TRUE(o.Previsualizar);
    // These names are spliced into SQL text below, so the test stops here unless the listing
    // accepts both.
    ASSERT_TRUE(TablaListadoFacturasAutorizada(o.TablaFactura)) << qPrintable(o.TablaFactura + Mensajes());
    ASSERT_TRUE(TablaListadoFacturasAutorizada(o.TablaLAlbaran)) << qPrintable(o.TablaLAlbaran);
    EXPECT_TRUE(o.TablaFactura.startsWith(General().DatabaseName() + ".")) << qPrintable(o.TablaFactura);
    // The names arrive as "database.table"; the last section is enough for queries that already
    // run on the general database.
    const QString facturas = o.TablaFactura.section('.', -1), lineas = o.TablaLAlbaran.section('.', -1);
    // Gives the same row format as Texto, which reads the company database and so cannot see the
    // copies.
    const auto texto = [this](const QString& sql) {
        QStringList filas;
        const TSqlResult r = General().Execute(sql);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        for (const auto& f : r.rows) {
            QStringList c;
            for (const QVariant& v : f)
                c << v.toString();
            filas << c.join(',');
        }
        return filas.join(';');
    };
    EXPECT_EQ(texto("SELECT NumeroFactura, CodigoCliente, ImporteBruto FROM " + facturas + " ORDER BY NumeroFactura"),
              "1,1,15;2,2,20");
    // The copies are whole lines, also in the columns the invoices are not totalled with.
    EXPECT_EQ(texto("SELECT NumeroFactura, NumeroAlbaran, Linea, Descripcion, Precio FROM " + lineas +
                    " ORDER BY NumeroFactura, Linea"),
              "1,1,1,Artículo,10;1,1,2,Artículo,5;2,2,1,Artículo,20");
    EXPECT_EQ(Contar("SELECT COUNT(*) FROM FACTURA"), 0);

    // The listing's filling reads them as the preview asks, with the widest ranges the window
    // allows.
    {
        // The block ends the life of datos before the second preview replaces the tables it has
        // read.
        TDatosImpresionFactura datos(Empresa(), General(), *facturacion, nullptr);
        ASSERT_TRUE(datos.CrearTablas("fFACTLFAC", true)) << qPrintable(datos.Error());
        TAjustesImpresionFactura a;
        a.Opciones = o;
        a.Rangos.DesdeFactura = 1;
        a.Rangos.HastaFactura = 2;
        a.Rangos.HastaCliente = a.Rangos.HastaAgente = a.Rangos.HastaResponsableCuenta = a.Rangos.HastaFPago = 999999999;
        ASSERT_EQ(datos.Generar(a), TResultadoDatosFactura::Completo) << qPrintable(datos.Error() + Mensajes());
        EXPECT_EQ(datos.FacturasGeneradas(), 2);
        // The filter drops rows without an article code, which leaves the three note lines. They
        // are sorted by amount, so 5 comes before 10 here.
        EXPECT_EQ(texto("SELECT NumeroFactura, Importe FROM " + datos.TablaLineas() +
                        " WHERE CodigoArticulo <> '' ORDER BY NumeroFactura, Importe"),
                  "1,5;1,10;2,20");
    }

    // A second preview replaces the copies; closing the window drops them.
    w->pbPrevisualizarClick();
    const TOpcionesListadoFacturas segunda = TListadoFalso::recibido.Opciones;
    // Passes if the old name is no longer accepted or if the second preview took the same name
    // again; it fails only when an old copy stays accepted beside a new one.
    EXPECT_FALSE(TablaListadoFacturasAutorizada(o.TablaFactura) && o.TablaFactura != segunda.TablaFactura);
    w->pbSalirClick();
    // Closing only posts the deletion. Without this call the window would still exist and the
    // guarded pointer would not be null.
    LiberarCerradas();
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(TablaListadoFacturasAutorizada(segunda.TablaFactura));
    EXPECT_FALSE(General().Catalogue().TableExists(segunda.TablaFactura.section('.', -1)));
}

INSTANTIATE_FOR_ENGINES(EjecucionLotes);
