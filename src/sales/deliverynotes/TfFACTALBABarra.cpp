// The toolbar commands of the delivery-note window that hand the note to another window or
// service: the Zove Net platform, the e-mail of the note, the carrier shipment, its
// road-transport document, the notes of recurring receipts, the text export and import, and
// what follows an invoice written at once (its e-mail or its listing).
#include "sales/deliverynotes/TfFACTALBA.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/components/TXOQTable.h"
#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/BotonDocumentacion.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "core/shell/framework/AspectoForm.h"
#include "core/shell/framework/CursorEspera.h"
#include "core/shell/framework/RegistroClases.h"
#include "core/shell/framework/TfGENEINIC.h"
#include "platform/db/SqlConnection.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/ui/Controles.h"
#include "sales/deliverynotes/FilasMapa.h"
#include "sales/deliverynotes/TfFACTALBAComandos.h"
#include "sales/deliverynotes/TfFACTEXPT.h"
#include "sales/deliverynotes/TfFACTFDCA.h"
#include "sales/deliverynotes/TfFACTGREC.h"
#include "sales/deliverynotes/EnvioZoveNetVentana.h"
#include "sales/engine/TMDFacturacion.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace
{
const QString kFicheroTexto = QStringLiteral("ALBARAN.TXT");

const QString kGrabarOCancelar = QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!");
} // namespace

std::function<void(int, int, const QDate&)>& TfFACTALBA::ListadoFacturaAhora()
{
    static std::function<void(int, int, const QDate&)> listado;
    return listado;
}

void TfFACTALBA::CrearComandosBarra()
{
    struct TBoton { const char* nombre; const char* titulo; const char* ayuda; const char* op; };
    const TBoton botones[] = {
        {"pbEnviar_ZNE", "Zove Net", "Enviar el Albarán a la plataforma ZOVE NET", "pbEnviar_ZNEClick"},
        {"pbMailing_EnviarEMail", "E-Mail", "Enviar el documento en formato PDF por Correo Electrónico",
         "pbMailing_EnviarEMailClick"},
        {"pbGenerar_Recibos", "Recibos", "Generar Albaranes a partir de Recibos", "pbGenerar_RecibosClick"},
        {"pbExportar", "Exportar", "Exportar los albaranes activos a un fichero de texto (ASCII)", "pbExportarClick"},
        {"pbImportar", "Importar", "Importar albaranes desde un fichero de texto (ASCII)", "pbImportarClick"},
    };
    for (const TBoton& b : botones) {
        auto* boton = new TButton(PanelNavegador, QString::fromUtf8(b.titulo));
        boton->setObjectName(QString::fromLatin1(b.nombre));
        boton->setToolTip(QString::fromUtf8(b.ayuda));
        FijarAlign(boton, alLeft);
        const char* op = b.op;
        connect(boton, &QPushButton::clicked, this,
                [this, op] { QMetaObject::invokeMethod(this, op, Q_ARG(QObject*, nullptr)); });
    }
    // Notes are generated from receipts only where sales are invoiced by receipts.
    findChild<QPushButton*>(QStringLiteral("pbGenerar_Recibos"))
        ->setEnabled(m_facturacion->ParametroTexto(QStringLiteral("FacturacionPorRecibos")) == QLatin1String("SI"));
    pbDocumentacionElectronica = CrearBotonDocumentacion(*this, PanelNavegador);
    MostrarBotonDocumentacion(*this, pbDocumentacionElectronica);
    if (!MostrarDialogo)
        MostrarDialogo = [](QDialog& Dialogo) { return Dialogo.exec(); };
}

void TfFACTALBA::pbEnviar_ZNEClick(QObject*)
{
    const int numero = AlbaranActual();
    if (numero == 0)
        return;
    EnviarDocumentoZoveNetConfirmado(
        QStringLiteral("¿Está seguro de enviar el albarán actual a la plataforma ZOVE NET?"), QStringLiteral("Albaran"),
        numero);
}

void TfFACTALBA::pbMailing_EnviarEMailClick(QObject*)
{
    const int numero = AlbaranActual();
    if (numero == 0)
        return;
    TMDFacturacion::TResultadoEMail r;
    {
        TCursorEspera espera;
        r = m_facturacion->EnviarAlbaranPorEMail(numero, {});
    }
    if (!r.Enviado && !r.Motivo.isEmpty())
        MensajeAviso(r.Motivo);
}

void TfFACTALBA::FacturaHechaAhora(int NumeroFactura)
{
    const TSqlResult f = m_facturacion->Conexion().Execute(
        QStringLiteral("SELECT CodigoCliente, Fecha FROM FACTURA WHERE NumeroFactura = ?"), {NumeroFactura});
    if (!f.ok || f.rows.isEmpty())
        return;
    const int cliente = f.rows[0][0].toInt();
    if (m_facturacion->GetValorInstruccionCliente(cliente, QStringLiteral("EMailEnvioFactura")).isEmpty()) {
        if (ListadoFacturaAhora())
            ListadoFacturaAhora()(NumeroFactura, cliente, f.rows[0][1].toDate());
        return;
    }
    TMDFacturacion::TResultadoEMail r;
    {
        TCursorEspera espera;
        r = m_facturacion->EnviarFacturaPorEMail(NumeroFactura, {});
    }
    // The invoice counts as sent only once the message left.
    if (!r.Enviado) {
        if (!r.Motivo.isEmpty())
            MensajeAviso(r.Motivo);
        return;
    }
    QString error;
    if (!m_comandos->MarcarEnviadaEMail(NumeroFactura, error))
        MensajeAviso(error);
    if (fGENEINIC)
        fGENEINIC->RefrescarTablasForm(this, QStringLiteral("Apertura/Cierre"));
}

void TfFACTALBA::pbGenerar_RecibosClick(QObject*)
{
    if (!findChild<QPushButton*>(QStringLiteral("pbGenerar_Recibos"))->isEnabled())
        return;
    TfFACTGREC dialogo(fGENEINIC ? fGENEINIC->Database : nullptr, *m_facturacion, *m_almacen, *m_servicio, this);
    if (MostrarDialogo(dialogo) != QDialog::Accepted)
        return;
    Table1->Refresh();
    Table2->Refresh();
    // A note that cannot be found (another user deleted it) leaves the window where it is.
    try {
        if (dialogo.UltimoAlbaranGenerado != 0)
            Table1->Locate(kNumeroAlbaran, dialogo.UltimoAlbaranGenerado);
    } catch (const std::exception&) {
    }
}

void TfFACTALBA::pbExportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    // Walking the notes would post or drop a pending edit.
    if (EnEdicionCabeceraOLinea()) {
        MensajeAviso(kGrabarOCancelar);
        return;
    }
    const int actual = AlbaranActual();
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroTexto);
    if (actual != 0)
        Table1->Locate(kNumeroAlbaran, actual);
}

// The file's notes are stored whole or not at all: every header and line, with the lines'
// stock movements, in one transaction kept only when every row of the file was stored.
void TfFACTALBA::pbImportarClick(QObject*)
{
    if (!ModuloDatos)
        return;
    if (EnEdicionCabeceraOLinea()) {
        MensajeAviso(kGrabarOCancelar);
        return;
    }
    TXOQDatabase* db = fGENEINIC ? fGENEINIC->Database : nullptr;
    bool guardado = false;
    QString error;
    // Imported lines keep their own prices and amounts: no line calculation, no risk warnings.
    m_servicio->EsImportacionDatos = true;
    try {
        guardado = EnTransaccion(db, [&] { return ImportarTexto(error); });
    } catch (const std::exception& e) {
        guardado = false;
        error = QString::fromUtf8(e.what());
    }
    m_servicio->EsImportacionDatos = false;
    const QList<int> albaranes = m_albaranesImportados;
    m_albaranesImportados.clear();
    m_albaranImportado = 0;
    Table1->Refresh();
    Table2->Refresh();
    if (!guardado) {
        if (!error.isEmpty())
            MensajeAviso(QStringLiteral("¡No se ha importado ningún albarán! Motivo: ") + error);
        return;
    }
    if (albaranes.isEmpty() || !Table1->Active() || Table1->IsEmpty())
        return;
    Table1->Locate(kNumeroAlbaran, albaranes.last());
    const int cliente = Table1->FieldByName(QStringLiteral("CodigoCliente"))->AsInteger();
    if (m_facturacion->EstaEnRiesgo(cliente))
        MensajeAviso(QStringLiteral("¡El riesgo supera el límite establecido para el cliente!"));
    if (m_facturacion->TieneEfectosImpagados(cliente))
        MensajeAviso(QStringLiteral("¡El cliente tiene efectos impagados!"));
}

bool TfFACTALBA::ImportarTexto(QString& Error)
{
    m_albaranImportado = 0;
    m_albaranesImportados.clear();
    m_filasImportadas = 0;
    // A header row opens the note its following line rows belong to; a refused one leaves
    // them without note, so that they are refused too instead of joining another note.
    TEventosImportacion cabeceras(
        Table1->DataSet(), [this](TDataSet*) { m_albaranImportado = 0; },
        [this](TDataSet* ds) {
            m_albaranImportado = ds->FieldByName(kNumeroAlbaran)->AsInteger();
            m_albaranesImportados << m_albaranImportado;
            ++m_filasImportadas;
        },
        true);
    // A line row is stored as the file has it by the dataset itself; its movements follow below.
    TEventosImportacion lineas(
        Table2->DataSet(), [this](TDataSet* ds) { AntesDeGrabarLineaImportada(ds); },
        [this](TDataSet*) { ++m_filasImportadas; }, false);
    const QString fichero = ModuloDatos->ImportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroTexto);
    // Cancelled, unreadable or empty: the record exchange said why, when there is a why.
    const int filas = fichero.isEmpty() ? 0 : FilasDatosImportacion(fichero);
    if (filas <= 0)
        return false;
    if (m_filasImportadas != filas) {
        Error = QStringLiteral("%1 de los %2 registros del fichero no han podido grabarse.")
                    .arg(filas - m_filasImportadas)
                    .arg(filas);
        return false;
    }
    // Each stored note's lines are posted again as a note's lines are: their stock movements,
    // eco-tax lines, freight and weights, inside this same transaction.
    for (int numero : m_albaranesImportados)
        if (!m_servicio->RepostarLineas(numero, QStringLiteral("NO"), Error))
            return false;
    return true;
}

void TfFACTALBA::AntesDeGrabarLineaImportada(TDataSet* DataSet)
{
    if (m_albaranImportado == 0)
        throw EDatabaseError(QStringLiteral("La línea no sigue a la cabecera de un albarán grabado del fichero."));
    DataSet->FieldByName(kNumeroAlbaran)->SetValue(m_albaranImportado);
    for (const auto& [columna, valor] : TComandosAlbaran::ValoresLineaCopiada())
        if (TField* f = DataSet->FindField(columna))
            f->SetValue(valor);
    const QVariantMap cabecera = m_servicio->LeerCabecera(m_albaranImportado);
    if (TField* cliente = DataSet->FindField(QStringLiteral("CodigoCliente")))
        cliente->SetValue(cabecera.value(QStringLiteral("CodigoCliente")));
    const int linea = DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger();
    if (linea < 1)
        throw EDatabaseError(QStringLiteral("¡ El número de línea debe estar entre 1 y %1 !")
                                 .arg(TServicioAlbaranes::kUltimaLineaUsuario));
    // The eco-tax lines are the note's own; the user lines pass the checks of a typed line.
    if (linea > TServicioAlbaranes::kUltimaLineaUsuario)
        return;
    QVariantMap valores;
    for (int i = 0; i < DataSet->FieldCount(); ++i)
        if (DataSet->Fields(i)->FieldKind() == fkData)
            valores.insert(DataSet->Fields(i)->FieldName(), DataSet->Fields(i)->Value());
    const QVariantMap leidos = valores;
    const TComprobacionLinea r = m_servicio->ComprobarLinea(cabecera, valores, {}, QString());
    if (!r.Valida())
        throw EDatabaseError(r.Errores.join(QLatin1Char(' ')));
    // The checks resolve the customer's own article code and complete a new article's data.
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        if (leidos.value(it.key()) != it.value())
            DataSet->FieldByName(it.key())->SetValue(it.value());
}

void TfFACTALBA::pbTransportar_GenerarExpedicionTransporteClick(QObject*)
{
    const int numero = AlbaranActual();
    if (numero == 0)
        return;
    // The dialog writes the note's shipment fields: a pending edit would overwrite them.
    if (EnEdicionCabeceraOLinea()) {
        MensajeAviso(QStringLiteral("¡Debe grabar o cancelar la edición antes de realizar este proceso!"));
        return;
    }
    {
        TfFACTEXPT dialogo(fGENEINIC ? fGENEINIC->Database : nullptr, *m_facturacion, this, ServiciosTransportista);
        dialogo.NumeroAlbaran = numero;
        dialogo.InizializaDatos();
        MostrarDialogo(dialogo);
    }
    Table1->Refresh();
}

TfFACTFDCA* TfFACTALBA::VentanaDuZU()
{
    QPointer<QObject>& instancia = TRegistroClases::Instance().Instancia(QStringLiteral("TfFACTFDCA"));
    if (auto* abierta = qobject_cast<TfFACTFDCA*>(instancia.data())) {
        if (QWidget* marco = abierta->Marco()) {
            marco->show();
            marco->raise();
        }
        return abierta;
    }
    auto* ventana = new TfFACTFDCA;
    instancia = ventana;
    if (QMdiArea* area = EntornoVentanas().AreaMDI.data()) {
        ventana->SetFormStyle(fsMDIChild);
        area->setActiveSubWindow(MostrarComoHijoMDI(area, ventana));
    } else {
        ventana->show();
    }
    return ventana;
}

void TfFACTALBA::pb_DuZUClick(QObject*)
{
    const int numero = AlbaranActual();
    if (numero == 0)
        return;
    if (ModuloDatos && !ModuloDatos->AccesoProgramaAutorizado(CodigoUsuarioActivo, TfFACTFDCA::Titulo()))
        return;
    const QVariant duzu = LeerPrimerValor(m_facturacion->Conexion(),
                                  QStringLiteral("SELECT MIN(NumeroDocumento) FROM LDECA WHERE TipoDocumentoAux = 'Albaran' "
                                                 "AND NumeroDocumentoAux = ?"),
                                  {numero});
    if (!duzu.isNull() && duzu.toInt() != 0) {
        TfFACTFDCA* ventana = VentanaDuZU();
        ventana->pbImportar_DocumentoAux->hide();
        ventana->Table1->Locate(QStringLiteral("NumeroDocumento"), duzu.toInt());
        return;
    }
    QString respuesta;
    if (MensajeConfirmacion(QStringLiteral("El documento DuZU aún no existe para este albarán. ¿Desea generarlo ahora?"),
                            QStringLiteral("NO"), respuesta) != QLatin1String("SI"))
        return;
    TfFACTFDCA* ventana = VentanaDuZU();
    ventana->pbImportar_DocumentoAux->hide();
    ventana->AgregarDocumentoAux(numero, QStringLiteral("NuevoDuZU,Albaran"));
}
