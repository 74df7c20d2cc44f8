// The receipt window's text file of receipts ("ENTRADA.TXT") and the supplier platform's
// receipt documents. The import stores the file's headers and lines through the record
// exchange, then every stored receipt's lines as a typed line is stored (movement, order
// state, parts, journal entry), keeping the file's prices, discounts and amounts; everything
// goes in one transaction, so that a file with a row refused leaves nothing behind.
#include "purchasing/receipts/windows/TfCCOMRECE.h"

#include "core/data/components/TXOQTable.h"
#include "core/data/module/TModuloDatos.h"
#include "core/data/routines/RutinasComunes.h"
#include "core/dialogs/masters/ImportacionTexto.h"
#include "platform/db/dataset/Field.h"
#include "purchasing/orders/ReferenciasImportacionC.h"

#include <QFileDialog>
#include <QScopeGuard>

namespace
{
const QString kFicheroEntradas = QStringLiteral("ENTRADA.TXT");
const QString kNumeroRegistroTexto = QStringLiteral("NumeroRegistro");
} // namespace

// The importer of the platform's documents, plugged in from outside: the reference returned lets
// other code assign the function, and the static inside keeps it for every window. It takes the
// file's path and returns the number of the receipt stored, or 0 for none. Until it is assigned it
// is empty, and pbImportar3_ZOVENETClick does nothing.
std::function<int(const QString& Fichero)>& TfCCOMRECE::ImportarAlbaranZoveNet()
{
    static std::function<int(const QString&)> importar;
    return importar;
}

void TfCCOMRECE::pbExportarClick(QObject*)
{
    if (!ModuloDatos || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    // The receipt on screen is noted before the export is handed the window's own data sets, and
    // found again afterwards. A 0 means that there was none to go back to.
    const int actual = RegistroActual();
    ModuloDatos->ExportarRegistros(Table1->DataSet(), Table2->DataSet(), kFicheroEntradas);
    if (actual != 0)
        Table1->Locate(kNumeroRegistroTexto, actual);
}

void TfCCOMRECE::pbImportarClick(QObject*)
{
    if (!ModuloDatos || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    const int actual = RegistroActual();
    TImportacionTextoDocumentos importacion(Table1->DataSet(), Table2->DataSet(), QStringLiteral("Registro"),
                                            kNumeroRegistroTexto,
                                            QStringLiteral("la línea no sigue a la cabecera de un registro grabado del "
                                                           "fichero."));
    // The callback below holds this object by reference, so it has to be declared outside the
    // import's block and outlive the import.
    TReferenciasImportacionC referencias(BaseDatosPrograma()->Conexion(), *m_almacen);
    importacion.ComprobarValor = [&referencias](bool EsLinea, const QString& Campo, const QString& Valor) {
        return referencias.Comprobar(EsLinea, Campo, Valor);
    };
    importacion.ComprobarLinea = [&importacion](TDataSet* ds) {
        const int linea = ds->FieldByName(QStringLiteral("Linea"))->AsInteger();
        // Both ends are accepted: 1 and 8999 pass, while 0 and 9000 are rejected.
        if (linea < 1 || linea > 8999)
            importacion.Rechazar(QStringLiteral("¡ El valor debe estar entre 1 y 8999 !"));
        // The movement is the receipt's to write, not the file's.
        ds->FieldByName(QStringLiteral("NumeroMovimiento"))->SetValue(0);
    };
    bool guardado = false;
    QString error;
    {
        const auto zoom = ZoomDuranteImportacion();
        m_importandoTexto = true;
        // The guard lowers the flag however the block is left, an exception included; the flag
        // covers the import only, not the refresh after it.
        const auto fin = qScopeGuard([this] { m_importandoTexto = false; });
        guardado = importacion.ImportarEnTransaccion(
            BaseDatosPrograma(), *ModuloDatos, kFicheroEntradas,
            [this](int Numero, QString& Error) {
                // The lines are stored with "SinAsiento" and the entry is brought up to date once
                // at the end: a receipt of three lines makes three GrabarLinea calls and one
                // ModificarAsiento. The first line refused returns false with its reason in Error,
                // and the lines after it are not tried.
                for (TLineaEntrada l : m_servicio->LeerLineas(Numero))
                    if (!m_servicio->GrabarLinea(l, Error, QStringLiteral("SinAsiento")))
                        return false;
                return m_servicio->ModificarAsiento(Numero, Error);
            },
            error);
    }
    Table1->Refresh();
    // After a good import the last receipt of the file is shown; after a failed or empty one, the
    // receipt that was there before.
    const int mostrar = guardado && !importacion.Documentos().isEmpty() ? importacion.Documentos().last() : actual;
    if (mostrar != 0)
        Table1->Locate(kNumeroRegistroTexto, mostrar);
    ReabrirLineas(0);
    MostrarTotales();
    // A failure that brings no reason ends without a message.
    if (!guardado && !error.isEmpty())
        MensajeAviso(QStringLiteral("¡No se ha importado ningún registro! Motivo: ") + error);
}

void TfCCOMRECE::pbImportar3_ZOVENETClick(QObject*)
{
    if (!ImportarAlbaranZoveNet() || Estado() != TEstadoMaestro::Consulta || EditandoLinea())
        return;
    // MAX makes the statement return one row even when the table has none, and the value(0) calls
    // turn a missing row or column into an empty folder instead of an index out of range.
    const QString carpeta = BaseDatosPrograma()
                                ->Conexion()
                                .Execute(QStringLiteral("SELECT MAX(CarpetaDocumentosZOVENET) FROM PARAODET"))
                                .rows.value(0)
                                .value(0)
                                .toString();
    // A dialog set in the data module takes the place of Qt's own; both start in the configured
    // folder, and an empty name from either means that no file was chosen.
    const QString fichero =
        ModuloDatos && ModuloDatos->DialogoArchivo
            ? ModuloDatos->DialogoArchivo(QString(), QStringLiteral("*.xml"), carpeta, false)
            : QFileDialog::getOpenFileName(this, QString(), carpeta, QStringLiteral("*.xml"));
    if (fichero.isEmpty())
        return;
    const int numero = ImportarAlbaranZoveNet()(fichero);
    if (numero == 0)
        return;
    Table1->Refresh();
    Table1->Locate(kNumeroRegistroTexto, numero);
    ReabrirLineas(0);
    MostrarTotales();
}
