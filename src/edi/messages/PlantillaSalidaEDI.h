#pragma once
// The interpreter of the templates outgoing EDI messages are written from (CFGEDI rows):
// the template is split into the writer's sections, each section's lines are expanded with
// the writer's field vocabulary and counted by its rule, and the lines are saved as the file
// with its LOGEDI row. One interpreter serves every writer; what differs between them is told
// by its options, never by a copy.

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <stdexcept>

class TXOQDatabase;

// What a writer asks of the interpreter.
struct TOpcionesPlantillaEDI {
    // The headers that select a section, written exactly ("[CABECERA]"); Alias gives another
    // header of one of them ("[LINEAS]" for "[LINEA]").
    QStringList Secciones;
    QHash<QString, QString> Alias;
    // Whether "|" in a format stands for ";" (so that number pictures with sections can be
    // written inside a placeholder's ";").
    bool BarraEsPuntoYComa = false;
    // Whether the empty field name still asks the vocabulary (which then applies the format to
    // an empty text) instead of writing nothing.
    bool NombreVacioAlVocabulario = false;
    // Whether a line adds to NumeroSegmentos, unless it begins with one of NoContadas.
    bool ContarSegmentos = true;
    QStringList NoContadas;
    // What else a line does to the writer's counters, before it is expanded.
    std::function<void(const QString& Linea)> ReglaLinea;
    // Whether a saved file gets its LOGEDI row.
    bool RegistrarLOGEDI = true;
    // Whether the "[SISTEMA]" lines are evaluated and counted (their output thrown away) by
    // EvaluarSistemaPlantilla; otherwise they are settings that count nothing.
    bool SistemaCuentaSegmentos = false;

    // The order response's and the invoice's: UNB counted, "|" for ";".
    static TOpcionesPlantillaEDI RespuestaPedido();
    static TOpcionesPlantillaEDI Factura();
    // The invoice export's: as the order response's without the "[LINEAS]" alias and without
    // LOGEDI rows, its "[SISTEMA]" lines counted.
    static TOpcionesPlantillaEDI MensajeFactura();
    // The despatch advice's, by its message kind ("AVIEXP", "DESADV", "VDA", "X12 ...").
    static TOpcionesPlantillaEDI Despacho(const QString& TipoMensaje);
};

// The value of one placeholder: (field name, format). A value that cannot be given (a format
// that does not fit, a look-up that failed) raises std::runtime_error with the reason, which
// ends the run with nothing saved.
using TVocabularioEDI = std::function<QString(const QString& NombreCampo, const QString& Plantilla)>;
// A vocabulary that resolves each field name once per template: the field's value by format.
// Writing a placeholder is then a call, not a search of the vocabulary for its name.
using TCampoPlantillaEDI = std::function<QString(const QString& Plantilla)>;
using TResolucionCamposEDI = std::function<TCampoPlantillaEDI(const QString& NombreCampo)>;

// The lines a template wrote, their texts one after another with where each ends: a message
// of tens of thousands of lines is one text, not a text a line.
struct TLineasSalidaEDI {
    // (Declared, so that a braced list of texts is read as a list of lines, never as this.)
    TLineasSalidaEDI() {}
    QString Texto;
    QVector<qsizetype> Finales;

    qsizetype size() const { return Finales.size(); }
    QStringList Lineas() const;
    static TLineasSalidaEDI DeLineas(const QStringList& Lineas);
};

class TPlantillaSalidaEDI
{
public:
    TPlantillaSalidaEDI(TOpcionesPlantillaEDI Opciones, TVocabularioEDI Vocabulario);
    TPlantillaSalidaEDI(TOpcionesPlantillaEDI Opciones, TResolucionCamposEDI Resolucion);

    // Splits the template (lines ending in CR LF, LF or CR) into the section lists: "//" lines
    // left out, a header selects a section only when it equals one of the names, any other
    // header line leaves the section as it was; lines before the first section are dropped.
    void SepararSeccionesPlantilla(const QString& Texto);
    // The lines of a section (by its main name), in the order of the text.
    QStringList Seccion(const QString& Nombre) const { return m_secciones.value(Nombre); }
    // Runs each line of the section through ProcesarLineaPlantilla.
    void ProcesarSeccionPlantilla(const QString& Nombre);
    // With the options' SistemaCuentaSegmentos, each "[SISTEMA]" line is counted and expanded
    // as any other, and what it writes is dropped; otherwise nothing.
    void EvaluarSistemaPlantilla();
    // A comment does nothing; another line is counted, expanded and added to the output.
    void ProcesarLineaPlantilla(const QString& Linea);
    // The two halves of ProcesarLineaPlantilla, for a writer that writes a line several times
    // (or not at all) but counts it once: false for a comment, else the line is counted by the
    // options' rule; then each text given is expanded and added to the output.
    bool ContarLineaPlantilla(const QString& Linea);
    void AnadirLineaPlantilla(const QString& Linea) { Anadir(Leida(Linea)); }
    // The line with its placeholders replaced: "<C>"/"</C>" as "{"/"}", the text split at
    // every "}", stopping at the first empty piece.
    QString ExpandirLineaPlantilla(const QString& Linea) const;

    const TOpcionesPlantillaEDI& Opciones() const { return m_opciones; }
    QStringList Salida() const { return m_salida.Lineas(); }
    const TLineasSalidaEDI& LineasSalida() const { return m_salida; }
    int NumeroSegmentos = 0;

private:
    // A pattern line read once: whether it is a comment and whether the options count it, each
    // literal text and the placeholder after it, with its field resolved (none when the
    // placeholder writes nothing).
    struct TPiezaLinea {
        QString Literal, NombreCampo, Plantilla;
        TCampoPlantillaEDI Campo;
    };
    struct TLineaLeida {
        bool Comentario = false;
        bool Contada = false;
        QVector<TPiezaLinea> Piezas;
    };
    struct TLineaSeccion {
        QString Texto;
        TLineaLeida Leida;
    };
    TLineaLeida Leida(const QString& Linea) const;
    bool Contar(const TLineaLeida& Leida, const QString& Linea);
    void ExpandirEn(const TLineaLeida& Leida, QString& Destino) const;
    void Anadir(const TLineaLeida& Leida);

    TOpcionesPlantillaEDI m_opciones;
    TResolucionCamposEDI m_resolucion;
    mutable QHash<QString, TLineaLeida> m_leidas;
    QHash<QString, QStringList> m_secciones;
    // Each section's lines read, at its first pass: a section of the lines is run once a line.
    QHash<QString, QVector<TLineaSeccion>> m_seccionesLeidas;
    TLineasSalidaEDI m_salida;
};

// The lines as the file's bytes: each ending in CR LF, or with IncluirCRLF false all of them
// as one line (every CR LF inside removed) ending in one CR LF; Windows-1252 (a character it
// cannot hold as "?"), no byte-order mark.
QByteArray BytesMensajeEDI(const TLineasSalidaEDI& Lineas, bool IncluirCRLF);
QByteArray BytesMensajeEDI(const QStringList& Lineas, bool IncluirCRLF);

// Saves the message and, when the options ask, its LOGEDI row ("Generado", with the document's
// kind and number) as one step: the file is written under a temporary name in its folder, the
// row inserted, the file put in place (replacing one of that name), then the transaction
// committed (or left to the caller's). Any failure leaves neither: "" or
// "Error: ¡No ha sido posible grabar el fichero!".
QString GuardarMensajeEDI(TXOQDatabase* Database, const TLineasSalidaEDI& Lineas, const QString& PathArchivo,
                          bool IncluirCRLF, bool RegistrarLOGEDI, const QString& TipoDocumento,
                          qint64 NumeroDocumento, const QDateTime& Ahora);

// Called at each step of GuardarMensajeEDI ("archivo", "registro", "renombrado"); a test makes
// a step fail by raising from it. Empty in the program.
std::function<void(const char* Paso)>& PasoGuardadoEDI();

// The error text every writer answers when the message cannot be saved.
inline const QString kErrorGrabarMensajeEDI = QStringLiteral("Error: ¡No ha sido posible grabar el fichero!");
