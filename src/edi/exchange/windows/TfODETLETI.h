#pragma once
// "Listado de Etiquetas ODETTE": the Odette transport labels of a range of codes printed through
// a format of the type "Etiqueta ODETTE", as many per label as asked and each as many times as
// asked, numbered by the EDI label counter (TFilasEtiquetasOdette). The label master presets
// its label and date; the packing-list window sets the range and date as properties
// ("DesdeCodigoEtiqueta", "HastaCodigoEtiqueta", "TextoFecha") once the window is made.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QByteArray>

class TComboBox;
class TEdit;
class TMDOdette;

class TfODETLETI : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfODETLETI(QWidget* parent = nullptr);

    static QString Titulo() { return QStringLiteral("Listado de Etiquetas ODETTE"); }
    static const QString kTipoDocumento;
    static const QString kFechaEtiqueta;
    // What the label master hands over before creating the window: read and emptied at
    // creation (an empty code hands nothing).
    static QString& CodigoListado();
    static QString& FechaListado();

    TEdit* DesdeCodigo = nullptr;
    TEdit* HastaCodigo = nullptr;
    TComboBox* FechaEnvio = nullptr;
    TEdit* NumeroEtiquetas = nullptr;
    TEdit* NumeroCopias = nullptr;
    // The symbols, drawn when the window is made.
    QByteArray SimboloVSP, SimboloAQP, SimboloDS;

    // The engine's table kept after the run (for checks), and its physical name.
    bool ConservarTemporal = false;
    QString TablaTemporal() const { return m_tabla; }

protected:
    bool DatosCorrectos() override;
    void Listar() override;
    bool event(QEvent* Evento) override;

private:
    QString m_tabla;
    TMDOdette* m_odette = nullptr;
};
