#pragma once
// "Listado de Visitas": customer visits printed through a format of the document type "Visita",
// chosen by visit number, date, customer and agent, in a number of copies. The visits are read
// in visit order by one bound statement and copied into the engine's table, every row with the
// copies asked; Esc stops the copy and what was copied prints. The visit entry opens it on one
// visit through the preset.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDate>

class TEdit;

// What the visit entry sets before the list is created; read and emptied by the next list
// window created (one already open is brought forward unchanged).
struct TPresetListadoVisitas
{
    qint64 DesdeVisita = 0, HastaVisita = 0;
    QDate DesdeFecha, HastaFecha;
    bool Activo() const { return DesdeVisita != 0 || HastaVisita != 0; }
    // One visit, whatever its date.
    static TPresetListadoVisitas DeVisita(qint64 NumeroVisita)
    {
        return {NumeroVisita, NumeroVisita, QDate(1990, 1, 1), QDate(9940, 12, 31)};
    }
};

class TfOCLILVIS : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfOCLILVIS(QWidget* parent = nullptr);
    ~TfOCLILVIS() override;

    static QString Titulo() { return QStringLiteral("Listado de Visitas"); }
    static TPresetListadoVisitas Preset;
    // Opens the list with the preset (the user's right checked), or brings forward the one
    // open; nullptr when the user may not open it.
    static TfOCLILVIS* AbrirConPreset(const TPresetListadoVisitas& Preset);

    TEdit *DesdeVisita = nullptr, *HastaVisita = nullptr;
    TEdit* NumeroCopias = nullptr;
    TEdit *DesdeCliente = nullptr, *HastaCliente = nullptr;
    TEdit *DesdeFecha = nullptr, *HastaFecha = nullptr;
    TEdit *DesdeAgente = nullptr, *HastaAgente = nullptr;

    // Prints with the current selection, without checking it.
    Q_INVOKABLE void Listado();

    // The engine's table kept after the run (for checks), and the visits the last run copied.
    bool ConservarTemporales = false;
    QString TablaTemporal() const { return m_tabla; }
    int VisitasCopiadas() const { return m_copiadas; }

protected:
    bool DatosCorrectos() override;
    void Listar() override { Listado(); }

private:
    QString m_tabla;
    int m_copiadas = 0;
};
