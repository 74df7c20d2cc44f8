#pragma once
// Print control of documents: the last print of a document is looked up in table CTRLIMPR, a
// reprint is warned of or refused by the format's rule, and every controlled print is
// recorded (format, document table and key, date, time and user).

#include <QDateTime>
#include <QString>

class TSqlConnection;

class TControlImpresion
{
public:
    // What the engine knows of the document being printed.
    struct TDocumento {
        QString Regla;          // effective rule ("Ninguno", "Advertencia", "Bloqueo"...)
        QString CodigoImpreso;  // IMPRESO.Codigo
        QString NombreTabla;    // IMPRESO.TablaControlImpresion
        QString Clave;          // key values joined by "|"
        QString Usuario;
        bool Registrar = true;  // false for a preview: looking is not printing
        bool PruebaFormato = false; // the format editor's test print
    };

    explicit TControlImpresion(TSqlConnection& conexion) : m_conexion(conexion) {}

    // True when the document may be printed. Questions and information go through the
    // message sink (silent runs take the default answer, "NO"). Throws std::runtime_error
    // with the database's message when the record cannot be written.
    bool ControlImpresionDocumento(const TDocumento& documento);

    // The clock of the recorded rows (now when unset); tests pin it.
    QDateTime Ahora;
    // Attempts at the next Id before a key violation is given up.
    static constexpr int kIntentos = 20;

private:
    void Registrar(const TDocumento& documento);
    TSqlConnection& m_conexion;
};
