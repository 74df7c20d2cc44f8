#pragma once
// "Maestro de Códigos de Operación": the operation codes in one grid, with the standard at the
// maximum activity and the activity it costs shown beside each code, and the two tools that
// push a code's data into the routings that use it.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

#include <functional>
#include <memory>

class QPushButton;
class TCodigosOperacion;
class TMDProduccion;

class TfPRODCOPE : public TfMaestroRejilla
{
    Q_OBJECT
public:
    explicit TfPRODCOPE(QWidget* parent = nullptr);
    ~TfPRODCOPE() override;

    QPushButton* pbAplicar_ActualizarRuta = nullptr;
    QPushButton* pbAplicar2_SustituirOperacion = nullptr;

    TCodigosOperacion& Codigos() { return *m_codigos; }

    // The record search (table, options) and the text viewer (title, look-up, options, text):
    // the program's own by default; tests replace them.
    std::function<QVariant(const QString& Tabla, const QString& Opciones)> Buscar;
    std::function<bool(const QString& Titulo, const QString& Busqueda, const QString& Opciones, QString& Texto)>
        EditorMemo;
    // A double click on a column of the current row: the search of its code, or the viewer of
    // its memo, the row put in edit.
    void DobleClickColumna(const QString& Campo);

    // Both tools: Sender tells which one.
    Q_INVOKABLE void pbAplicar_ActualizarRutaClick(QObject* Sender = nullptr);

protected:
    bool ComprobarColumna(const QString& Campo) override;
    bool ComprobarFila() override;
    bool EscrituraBloqueada() const override { return m_soloLectura; }

private:
    void CrearCampos();
    void CrearBotones();
    void OcultarColumnasEdicion();
    bool Avisar(const QStringList& Avisos);
    QVariantMap FilaActual() const;
    // The columns chosen for a tool; empty when the user chose none.
    QStringList ElegirCampos();
    void ActualizarRutas();
    void SustituirOperacion();

    std::unique_ptr<TCodigosOperacion> m_codigos;
    std::unique_ptr<TMDProduccion> m_produccion;
    bool m_soloLectura = false;
    // The memo the text viewer shows.
    QString m_campoMemo;
};
