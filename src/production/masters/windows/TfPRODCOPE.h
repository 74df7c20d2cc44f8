#pragma once
// "Maestro de Códigos de Operación": the operation codes in one grid, with the standard at the
// maximum activity and the activity it costs shown beside each code, and the two tools that
// push a code's data into the routings that use it.

#include "core/dialogs/masters/VentanaMaestroRejilla.h"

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
};
