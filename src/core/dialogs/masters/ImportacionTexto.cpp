/*
 * Runs a text import of headers and lines and decides whether the whole file was stored.
 * ImportarEnTransaccion calls Importar, which replaces the post events of both datasets while the
 * module reads the file. Before a post the row's name is left pending in m_fila; after it the name
 * is cleared and the row counted, so a name still pending when the next row begins belongs to a
 * row that was not stored. The count is then compared with the file's own data rows.
 */
#include "core/dialogs/masters/ImportacionTexto.h"

#include "core/data/components/Transaccion.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/base/TextoArchivo.h"
#include "platform/db/dataset/DatabaseError.h"
#include "platform/db/dataset/Field.h"

#include <QFile>

int FilasDatosImportacion(const QString& Fichero)
{
    QFile archivo(Fichero);
    if (!archivo.open(QIODevice::ReadOnly))
        return -1;
    // Lines as the import reads them, whatever ends them, one at a time: the file may be large.
    TLectorLineas lector(archivo);
    QByteArray linea;
    int filas = 0;
    bool listaCabecera = false;
    while (lector.Siguiente(linea)) {
        const int n = lector.Numero();
        // The second line counts as a field list only behind a first one that was a list, which is
        // why the result is kept inside the condition. Two list lines, three rows and one blank
        // line give 3.
        const bool lista = (n == 1 && (listaCabecera = linea.contains("CamposCabecera="))) ||
                           (n == 2 && listaCabecera && linea.contains("CamposLinea="));
        if (!linea.isEmpty() && !lista)
            ++filas;
    }
    // A read error halfway would leave a short count that could happen to match the rows stored,
    // so it is reported as -1.
    return archivo.error() == QFileDevice::NoError ? filas : -1;
}

TEventosImportacion::TEventosImportacion(TDataSet* DataSet, const TDataSet::TDataSetNotifyEvent& Antes,
                                         const TDataSet::TDataSetNotifyEvent& Despues, bool Envolver)
    : m_ds(DataSet)
    , m_antes(DataSet->BeforePost)
    , m_despues(DataSet->AfterPost)
{
    // The lambdas take copies of the window's handlers, so they do not depend on this object's
    // address.
    const auto antes = m_antes, despues = m_despues;
    m_ds->BeforePost = Envolver ? TDataSet::TDataSetNotifyEvent([Antes, antes](TDataSet* ds) {
        Antes(ds);
        if (antes)
            antes(ds);
    })
                                : Antes;
    // The window's handler goes first: if it throws, the import's one is not reached and the row
    // stays pending and uncounted.
    m_ds->AfterPost = [Despues, despues](TDataSet* ds) {
        if (despues)
            despues(ds);
        Despues(ds);
    };
}

TEventosImportacion::~TEventosImportacion()
{
    // Being in the destructor, this also gives the handlers back when the import ends in an
    // exception.
    m_ds->BeforePost = m_antes;
    m_ds->AfterPost = m_despues;
}

TImportacionTextoDocumentos::TImportacionTextoDocumentos(TDataSet* Cabeceras, TDataSet* Lineas, const QString& Documento,
                                                         const QString& CampoNumero, const QString& SinCabecera)
    : m_cabeceras(Cabeceras)
    , m_lineas(Lineas)
    , m_documento(Documento)
    , m_campoNumero(CampoNumero)
    , m_sinCabecera(SinCabecera)
{
}

bool TImportacionTextoDocumentos::Importar(TModuloDatos& Modulo, const QString& Fichero, QString& Error)
{
    m_actual = 0;
    m_documentos.clear();
    m_filas = 0;
    m_fila.clear();
    m_fallo.clear();
    int filas = 0;
    {
        // A header row opens the document its following line rows belong to.
        TEventosImportacion cabeceras(
            m_cabeceras, [this](TDataSet* ds) { AntesDeCabecera(ds); },
            [this](TDataSet* ds) {
                m_actual = ds->FieldByName(m_campoNumero)->AsInteger();
                m_documentos << m_actual;
                m_fila.clear();
                ++m_filas;
            },
            true);
        // A line row passes the window's checks and is then stored as they left it by the
        // dataset itself; the window's own line save is out of the way meanwhile.
        TEventosImportacion lineas(
            m_lineas, [this](TDataSet* ds) { AntesDeLinea(ds); },
            [this](TDataSet*) {
                m_fila.clear();
                ++m_filas;
            },
            false);
        const QString fichero = Modulo.ImportarRegistros(m_cabeceras, m_lineas, Fichero, {}, ComprobarValor);
        // The last row has no next one to reveal that it was not stored, so the pending name is
        // looked at once more here.
        AnotarFilaRechazada();
        // Cancelled, unreadable or empty: the record exchange said why, when there is a why.
        filas = fichero.isEmpty() ? 0 : FilasDatosImportacion(fichero);
    }
    if (filas <= 0)
        return false;
    if (m_filas == filas)
        return true;
    // The first refusal is preferred as the reason. Without one, 8 rows stored out of 10 give a
    // message that counts 2 of 10.
    Error = !m_fallo.isEmpty()
                ? m_fallo
                : QStringLiteral("%1 de los %2 registros del fichero no han podido grabarse.").arg(filas - m_filas).arg(filas);
    return false;
}

void TImportacionTextoDocumentos::AnotarFilaRechazada()
{
    // m_fila already ends in a colon and a space, giving "Pedido 7: no ha podido grabarse." Later
    // rows do not replace the first reason.
    if (!m_fila.isEmpty() && m_fallo.isEmpty())
        m_fallo = m_fila + QStringLiteral("no ha podido grabarse.");
    m_fila.clear();
}

void TImportacionTextoDocumentos::AntesDeCabecera(TDataSet* DataSet)
{
    AnotarFilaRechazada();
    // Stays 0 until the header is stored, so that the lines behind a failed header are refused
    // instead of joining the previous document.
    m_actual = 0;
    m_fila = QStringLiteral("%1 %2: ").arg(m_documento).arg(DataSet->FieldByName(m_campoNumero)->AsInteger());
}

void TImportacionTextoDocumentos::AntesDeLinea(TDataSet* DataSet)
{
    AnotarFilaRechazada();
    m_fila = QStringLiteral("%1 %2, línea %3: ")
                 .arg(m_documento)
                 .arg(DataSet->FieldByName(m_campoNumero)->AsInteger())
                 .arg(DataSet->FieldByName(QStringLiteral("Linea"))->AsInteger());
    if (m_actual == 0)
        Rechazar(m_sinCabecera);
    // The number may change while the header is being stored. A header read as 7 and stored as 12
    // takes its lines to 12, while m_fila, built above, still names them by the number in the
    // file.
    DataSet->FieldByName(m_campoNumero)->SetValue(m_actual);
    if (ComprobarLinea)
        ComprobarLinea(DataSet);
}

void TImportacionTextoDocumentos::EscribirCambios(TDataSet* Linea, const QVariantMap& Leidos,
                                                  const QVariantMap& Comprobados)
{
    // Only values that the checks changed are written; names without a field, and fields that are
    // not fkData, are skipped. A value missing from Leidos compares as an invalid QVariant, so a
    // valid checked one is written.
    for (auto it = Comprobados.cbegin(); it != Comprobados.cend(); ++it)
        if (Leidos.value(it.key()) != it.value())
            if (TField* f = Linea->FindField(it.key()); f && f->FieldKind() == fkData)
                f->SetValue(it.value());
}

void TImportacionTextoDocumentos::Rechazar(const QString& Motivo)
{
    const QString fila = m_fila;
    if (m_fallo.isEmpty())
        m_fallo = fila + Motivo;
    // Cleared so that AnotarFilaRechazada does not take this row for a second failure; the
    // exception below uses the copy.
    m_fila.clear();
    throw EDatabaseError(fila + Motivo);
}

bool TImportacionTextoDocumentos::ImportarEnTransaccion(TXOQDatabase* Database, TModuloDatos& Modulo,
                                                        const QString& Fichero,
                                                        const std::function<bool(int, QString&)>& Completar,
                                                        QString& Error)
{
    const auto importar = [&] {
        if (!Importar(Modulo, Fichero, Error))
            return false;
        // Completion waits until every row is stored, and the first document that fails ends it.
        for (int numero : m_documentos)
            if (!Completar(numero, Error)) {
                Error = QStringLiteral("%1 %2: ").arg(m_documento).arg(numero) + Error;
                return false;
            }
        return true;
    };
    try {
        return EnTransaccion(Database, importar);
    } catch (const std::exception& e) {
        Error = QString::fromUtf8(e.what());
        return false;
    }
}
