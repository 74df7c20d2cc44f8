#pragma once
// What a document window puts around the record exchange's text import of its headers and
// lines (TModuloDatos::ImportarRegistros) to make it all-or-nothing: the count of the file's
// data rows, to be compared with the rows stored, and its own handlers in front of the
// datasets' post events while the import runs.

#include "platform/db/dataset/DataSet.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TModuloDatos;
class TXOQDatabase;

// The number of data rows of a record-exchange file: its non-empty lines but the field-list
// lines that may open it (-1 when it cannot be read).
int FilasDatosImportacion(const QString& Fichero);

// Puts the import's own handlers in front of a dataset's post events for the import's length
// and gives the window's back afterwards. With Envolver the window's before-post still runs
// after the import's (a header's checks and numbering); without it the import's replaces it
// (a line's, when the window's one saves the line itself and stops the dataset's own write).
class TEventosImportacion
{
public:
    TEventosImportacion(TDataSet* DataSet, const TDataSet::TDataSetNotifyEvent& Antes,
                        const TDataSet::TDataSetNotifyEvent& Despues, bool Envolver);
    ~TEventosImportacion();
    TEventosImportacion(const TEventosImportacion&) = delete;
    TEventosImportacion& operator=(const TEventosImportacion&) = delete;

private:
    TDataSet* m_ds;
    TDataSet::TDataSetNotifyEvent m_antes, m_despues;
};

// A document window's text import of headers and lines as one whole: the record exchange reads
// the file into the header and line datasets while this keeps the document the following line
// rows belong to (a refused header leaves them without one), the documents and rows stored, and
// the first row refused with why, named by its document ("Pedido 7: ", "Pedido 7, línea 2: ").
class TImportacionTextoDocumentos
{
public:
    // Documento: the documents' name in messages ("Pedido"); CampoNumero: their number field;
    // SinCabecera: why a line row without its header's document is refused.
    TImportacionTextoDocumentos(TDataSet* Cabeceras, TDataSet* Lineas, const QString& Documento,
                                const QString& CampoNumero, const QString& SinCabecera);

    // The window's checks of a line row, once the row is under its document and before the
    // dataset stores it; a refusal goes through Rechazar.
    std::function<void(TDataSet* Linea)> ComprobarLinea;
    // The window's check of each value of the file against what it names, before anything is
    // written (TModuloDatos::ImportarRegistros' Comprobar): a refusal refuses the file whole.
    std::function<QString(bool EsLinea, const QString& Campo, const QString& Valor)> ComprobarValor;

    // Reads the file (Fichero: the name proposed to the user) with the import's events in front
    // of the datasets' own. False when it was cancelled or the file holds no row (Error empty),
    // or when a row was not stored (Error names the first one refused, or counts them).
    bool Importar(TModuloDatos& Modulo, const QString& Fichero, QString& Error);

    // The whole import in one transaction on Database: the file's rows, then Completar for each
    // document stored (its own figures); kept only when every row was stored and every document
    // completed, else undone with the reason in Error (a document's prefixed with its name).
    bool ImportarEnTransaccion(TXOQDatabase* Database, TModuloDatos& Modulo, const QString& Fichero,
                               const std::function<bool(int Numero, QString& Error)>& Completar, QString& Error);

    // The documents stored, in the file's order.
    const QList<int>& Documentos() const { return m_documentos; }
    // The row being stored is refused: the first refusal is the import's reason; the store fails.
    [[noreturn]] void Rechazar(const QString& Motivo);
    // What the window's checks changed of a line row (its values as read, as checked), written
    // into the row's data fields, so that the row is stored as the checks left it.
    static void EscribirCambios(TDataSet* Linea, const QVariantMap& Leidos, const QVariantMap& Comprobados);

private:
    void AntesDeCabecera(TDataSet* DataSet);
    void AntesDeLinea(TDataSet* DataSet);
    void AnotarFilaRechazada();

    TDataSet* m_cabeceras;
    TDataSet* m_lineas;
    QString m_documento, m_campoNumero, m_sinCabecera;
    int m_actual = 0;
    QList<int> m_documentos;
    int m_filas = 0;
    QString m_fila;
    QString m_fallo;
};
