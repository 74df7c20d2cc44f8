// The toolbar commands of the delivery-note window that act on the current note as a whole:
// invoice it now, copy it (plain or negative), add the lines of an article's components, and
// open the windows that work on it (packing list, road-transport document, carrier shipment,
// print, shipping labels). Windows of other areas are opened by class name and skipped while
// the program has none, or when the user may not use them.
#include "sales/deliverynotes/TfFACTALBA.h"
#include "core/data/module/Numeracion.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/BusquedaRegistros.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/EventosAplicacion.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"
#include "sales/deliverynotes/TfFACTEENV.h"
#include "sales/deliverynotes/TfFACTEMPA.h"
#include "sales/deliverynotes/TfFACTLALB.h"
#include "sales/engine/TMDFacturacion.h"
#include "sales/engine/TfFACTFAC3.h"
#include "stock/TMDAlmacen.h"

#include <QHash>
#include <QInputDialog>

namespace
{
}

// Builds the command object first, then the prompt and the buttons, and ends with the buttons of
// CrearComandosBarra. m_facturacion, m_almacen and m_servicio are dereferenced here, so they must
// be set before this runs.
void TfFACTALBA::CrearComandos()
{
    m_comandos = std::make_unique<TComandosAlbaran>(fGENEINIC ? fGENEINIC->Database : nullptr, *m_facturacion,
                                                    *m_almacen, *m_servicio);
    // A prompt set beforehand is kept. Any replacement should follow the same convention: an
    // invalid QVariant means cancelled. Its text is empty and does not convert to a number, which
    // is how DuplicarAlbaran recognises a cancelled question.
    if (!PedirTextoComando)
        PedirTextoComando = [this](const QString& Texto, const QString& Defecto) -> QVariant {
            bool ok = false;
            const QString r = QInputDialog::getText(this, Caption(), Texto, QLineEdit::Normal, Defecto, &ok);
            return ok ? QVariant(r) : QVariant();
        };
    struct TBoton { const char* nombre; const char* titulo; const char* ayuda; std::function<void()> accion; };
    const QList<TBoton> botones{
        {"pbImprimir3_Facturar", "Facturar", "Actualizar e Imprimir el albarán actual como Factura",
         [this] { pbImprimir3_FacturarClick(); }},
        {"pbDuplicar", "Duplicar", "Duplicar el albarán actual en otro nuevo", [this] { DuplicarAlbaran(false); }},
        {"pbDuplicar2_AlbaranNegativo", "Negativo",
         "Crear un nuevo albarán a partir del actual con los importes en negativo", [this] { DuplicarAlbaran(true); }},
        {"pbAgregar2_Componentes", "Componentes",
         "Agregar líneas con los Componentes del Artículo de la línea indicada",
         [this] { pbAgregar2_ComponentesClick(); }},
        {"pbAccederA_ListaEmpaque", "Empaque", "Lista de Empaque", [this] { AbrirDelAlbaran("TfFACTEMPA"); }},
        {"pb_DuZU", "DuZU", "Gestionar el documento DuZU", [this] { pb_DuZUClick(); }},
        {"pbTransportar_GenerarExpedicionTransporte", "Expedición", "Generar Expedición de Transporte",
         [this] { pbTransportar_GenerarExpedicionTransporteClick(); }},
        {"pbImprimir4_EtiquetasEnvio", "Etiquetas", "Imprimir las etiquetas de envio del albarán actual ",
         [this] { AbrirDelAlbaran("TfFACTEENV"); }},
        {"pbImprimir_ConDialogo", "Imprimir", "Imprimir el albarán actual solicitando diálogo",
         [this] {
             // ListadoDirecto is shared by the whole class and outlives the click, so both print
             // buttons set it, and do so before the window is opened. Otherwise "Imprimir" would
             // inherit the value left by "Directo".
             TfFACTLALB::ListadoDirecto = false;
             AbrirDelAlbaran("TfFACTLALB");
         }},
        {"pbImprimir2", "Directo", "Imprimir el albarán actual directamente",
         [this] {
             TfFACTLALB::ListadoDirecto = true;
             AbrirDelAlbaran("TfFACTLALB");
         }},
    };
    for (const TBoton& b : botones) {
        auto* boton = new TButton(PanelNavegador, QString::fromUtf8(b.titulo));
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setToolTip(QString::fromUtf8(b.ayuda));
        FijarAlign(boton, alLeft);
        // The connection keeps its own copy of the action, and the actions capture only the
        // window, so nothing refers to the local list once this method ends.
        connect(boton, &QPushButton::clicked, this, b.accion);
    }
    CrearComandosBarra();
}

// True while the header or the line table holds a row not yet posted. The commands that write the
// note through SQL or move through the tables ask this first.
bool TfFACTALBA::EnEdicionCabeceraOLinea() const
{
    return Table1->State() == dsEdit || Table1->State() == dsInsert || Table2->State() == dsEdit ||
           Table2->State() == dsInsert;
}

// Answers 0 for a closed or empty table, which callers take as "no current note". Active is tested
// first, so a closed table is not asked for its rows or fields.
int TfFACTALBA::AlbaranActual() const
{
    return Table1->Active() && !Table1->IsEmpty() ? Table1->FieldByName(kNumeroAlbaran)->AsInteger() : 0;
}

// Opens a window that works on the current note by its class name, when the program has it
// and the user may use it: the packing list, the shipping labels and the note's print take
// the note as their preset (the print also its customer and date); another area's window
// reads it from its property "NumeroAlbaran".
void TfFACTALBA::AbrirDelAlbaran(const char* Clase)
{
    const QString clase = QString::fromLatin1(Clase);
    // Maps the class name to the program title that the access check works with. A class that is
    // not listed gives an empty title and is opened without that check.
    static const QHash<QString, QString> programas = {
        {QStringLiteral("TfFACTEMPA"), QStringLiteral("Introducción de Lista de Empaque")},
        {QStringLiteral("TfFACTEENV"), TfFACTEENV::Titulo()},
        {QStringLiteral("TfFACTLALB"), TfFACTLALB::Titulo()}};
    const int numero = AlbaranActual();
    const QString programa = programas.value(clase);
    if (numero == 0 || !TRegistroClases::Instance().TieneVentana(clase) ||
        (ModuloDatos && !programa.isEmpty() && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, programa))) {
        // A refused direct print must not leave the flag set, or the next opening of the print
        // window would still find it on.
        TfFACTLALB::ListadoDirecto = false;
        return;
    }
    // The window is created from its class name alone, so these classes receive the note through
    // static members, filled before creation.
    if (clase == QLatin1String("TfFACTEMPA")) {
        TfFACTEMPA::NumeroAlbaranEmpaque = numero;
    } else if (clase == QLatin1String("TfFACTEENV")) {
        TfFACTEENV::EtiquetasEnvioAlbaran = numero;
    } else if (clase == QLatin1String("TfFACTLALB")) {
        TfFACTLALB::PedirAlbaran(numero, Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger(),
                                 Table1->FieldByName(QStringLiteral("Fecha"))->AsDateTime().date());
    }
    // When set, this function takes the place of creating the window. It runs after the presets,
    // so it finds them filled in.
    if (AbrirVentanaAlbaran) {
        AbrirVentanaAlbaran(clase, numero);
        return;
    }
    TForm* ventana = TRegistroClases::Instance().CrearVentana(clase, nullptr);
    if (!ventana)
        return;
    // Set before the window is shown. Qt keeps the value as a dynamic property when the class
    // declares none, so this line suits any window class.
    ventana->setProperty("NumeroAlbaran", numero);
    ventana->show();
}

// Runs in three stages: the guards, then finding or making the invoice, then what follows an
// invoice. Each refusal or unconfirmed question returns before the engine is started.
void TfFACTALBA::pbImprimir3_FacturarClick(QObject*)
{
    if (fGENEINIC && !CheckHayTransaccionActivaNOK(*fGENEINIC))
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, QStringLiteral("Facturación de Albaranes")))
        return;
    if (EnEdicionCabeceraOLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    const int numero = AlbaranActual();
    if (numero == 0)
        return;
    QString respuesta;
    int factura = 0;
    if (m_facturacion->EsAlbaranFacturado(numero, 0)) {
        MensajeConfirmacion(QStringLiteral("Este albarán ya ha sido facturado. ¿Desea imprimir la factura asociada a la "
                                           "primera línea?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
        factura = Table2->FieldByName(QStringLiteral("NumeroFactura"))->AsInteger();
    }
    // factura is still 0 for a note not yet invoiced, and only then is a new invoice made. An
    // invoice number read above skips this whole block and goes straight to the follow-up.
    if (factura == 0) {
        MensajeConfirmacion(QStringLiteral("¿Está seguro de actualizar el Albarán como una Factura ahora?"),
                            QStringLiteral("NO"), respuesta);
        if (respuesta != QLatin1String("SI"))
            return;
        // The automatic series is only the starting value: a rectifying note replaces it with the
        // one the user picks. That such a series exists is checked first, so the search is not
        // opened with nothing to choose.
        int serie = m_facturacion->SerieFacturacionAutomatica(numero);
        if (m_comandos->EsRectificativo(numero)) {
            if (!m_comandos->HaySerieRectificativa()) {
                MensajeAviso(QStringLiteral("¡Debe existir al menos una serie con la Función de Facturas Rectificativas!"));
                return;
            }
            serie = TComandosAlbaran::SerieRectificativaElegida(ElegirSerieRectificativa);
            if (serie < 0)
                return;
        }
        // The check fills datos and the engine runs with the same values, so the series, function
        // and VAT mode used are the ones that were checked.
        TFacturarAhora datos;
        const QString motivo = m_comandos->ComprobarFacturarAhora(numero, serie, datos);
        if (!motivo.isEmpty()) {
            MensajeAviso(motivo);
            return;
        }
        factura = m_comandos->FacturarAhora(numero, datos);
        // Stored before the test below, so it also records an answer of 0 or less, when no invoice
        // was made.
        UltimaFacturaAhora = factura;
        if (factura <= 0)
            return;
        Table2->Refresh();
    }
    // Reached by new and existing invoices alike. DespuesDeFacturarAhora, when set, replaces
    // FacturaHechaAhora, which e-mails the invoice or calls its listing.
    if (factura >= 1)
        DespuesDeFacturarAhora ? DespuesDeFacturarAhora(factura) : FacturaHechaAhora(factura);
    Table1->Refresh();
}

int TComandosAlbaran::SerieRectificativaElegida(const std::function<QVariant()>& Elegir)
{
    // The search uses the same series filter as HaySerieRectificativa, so it offers the very
    // series whose existence was checked.
    const QVariant elegida =
        Elegir ? Elegir()
               : BuscarRegistroConFiltro(QStringLiteral("SERIE"), 0,
                                         TFuncionSerie(TFuncionSerie::FacturasRectificativas).FiltroSerie(),
                                         QStringLiteral("Simplificada,Titulo=Seleccione la serie de facturas rectificativas"));
    bool ok = false;
    // The answer may hold several values separated by "|", with the code first: "3|Rectificativas"
    // gives 3. Empty text fails to convert and gives -1, while 0 is accepted as a series code.
    const int serie = elegida.toString().section(QLatin1Char('|'), 0, 0).toInt(&ok);
    return ok && serie >= 0 ? serie : -1;
}

// Collects the date, time and number first and leaves the writing to TComandosAlbaran::Duplicar,
// so cancelling any question leaves the data untouched.
void TfFACTALBA::DuplicarAlbaran(bool Negativo)
{
    if (EnEdicionCabeceraOLinea())
        return;
    // The copy is located in this same table at the end, and a filter could hide it.
    if (TModuloDatos::TieneFiltros(Table1)) {
        MensajeAviso(QStringLiteral("¡Para realizar esta acción la tabla no puede estar filtrada!"));
        return;
    }
    const int origen = AlbaranActual();
    if (origen == 0)
        return;
    const QString ahora = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    const QString texto = PedirTextoComando(QStringLiteral("Introduzca la Fecha y Hora del nuevo albarán: "), ahora).toString();
    if (texto.trimmed().isEmpty())
        return;
    // The text is cut at its first space: the part before it is the date and the rest is the time,
    // so the two can be validated separately.
    const QString fecha = texto.trimmed().section(QLatin1Char(' '), 0, 0);
    const QString hora = texto.trimmed().section(QLatin1Char(' '), 1);
    if (!EsFechaValida(fecha, QStringLiteral("Fecha")) || !EsHoraValida(hora, QStringLiteral("Hora")))
        return;
    int numero = 0, formaPago = 0;
    QString modalidad;
    // With numbering by series, the chosen series supplies the number, the payment term and the
    // VAT mode, and all three are passed to Duplicar. The current note's series is offered as the
    // default.
    if (m_facturacion->ParametroTexto(QStringLiteral("Series")) == QLatin1String("SI")) {
        const int actual = ModuloDatos ? ModuloDatos->GetSerie(QString::number(origen), QString()) : 0;
        const QString serie =
            PedirTextoComando(QStringLiteral("Introduzca la Serie del nuevo albarán:"), QString::number(actual)).toString();
        if (serie.trimmed().isEmpty())
            return;
        QString error;
        // A number of 0 or less is refused here as well, because Duplicar would take it as a
        // request to pick the next free number by itself.
        if (!m_servicio->NumeroNuevo(serie, numero, formaPago, modalidad, error) || numero <= 0) {
            MensajeAviso(QStringLiteral("¡No existe la Serie!"));
            return;
        }
    } else {
        // Without series the payment term is kept and the number is asked, the next free one
        // offered.
        QString error;
        // The term and VAT mode answered here are dropped on purpose: formaPago stays 0 and
        // modalidad empty, which makes Duplicar keep the original's payment term and freight VAT.
        int siguiente = 0, fp = 0;
        QString mod;
        m_servicio->NumeroNuevo({}, siguiente, fp, mod, error);
        const QVariant n =
            PedirTextoComando(QStringLiteral("Introduzca el nuevo Numero Albaran:"), QString::number(siguiente));
        bool ok = false;
        // Text that is not a number, or a cancelled question, ends the command. A typed 0 converts
        // correctly and lets Duplicar choose the number.
        numero = n.toString().trimmed().toInt(&ok);
        if (!ok)
            return;
    }
    QString error;
    // The time is tried with seconds first and then without: "9:05" fails the first format and is
    // read by the second as 09:05:00.
    const QDateTime momento(TextoAFecha(fecha), QTime::fromString(hora, QStringLiteral("H:mm:ss")).isValid()
                                                    ? QTime::fromString(hora, QStringLiteral("H:mm:ss"))
                                                    : QTime::fromString(hora, QStringLiteral("H:mm")));
    const int copia = m_comandos->Duplicar(origen, momento, numero, formaPago, modalidad, Negativo, error);
    if (copia == 0) {
        MensajeAviso(QStringLiteral("¡No se ha podido duplicar el registro! Motivo: ") + error);
        return;
    }
    // Reads the notice of the copy's customer. A failed query or a missing customer ends in an
    // empty text through the default values, so no notice is shown and the copy stands.
    const QString aviso = m_facturacion->Conexion()
                              .Execute(QStringLiteral("SELECT TextoAviso FROM CLIENTE WHERE Codigo = ?"),
                                       {m_servicio->LeerCabecera(copia).value("CodigoCliente")})
                              .rows.value(0)
                              .value(0)
                              .toString();
    if (!aviso.trimmed().isEmpty() && MostrarTexto)
        MostrarTexto(QStringLiteral("Aviso de Albarán:"), aviso);
    // The copy was inserted through the connection and not through this table, so the table has to
    // be read again before the copy can be located.
    Table1->Refresh();
    Table1->Locate(kNumeroAlbaran, copia);
}

// Works on the line the cursor is on. Components are saved one by one, so some may be added while
// others come back as notices.
void TfFACTALBA::pbAgregar2_ComponentesClick(QObject*)
{
    if (EnEdicionCabeceraOLinea() || !Table2->Active() || Table2->IsEmpty())
        return;
    QStringList avisos;
    m_comandos->AgregarComponentes(AlbaranActual(), Table2->FieldByName(QStringLiteral("Linea"))->AsInteger(), avisos);
    for (const QString& a : avisos)
        MensajeAviso(a);
    // The new lines were saved by the service and not through Table2, so the grid and the totals
    // are both brought up to date here, even after notices.
    Table2->Refresh();
    MostrarTotales();
}
