#pragma once
// The runner of a custom report chosen from the "Informes" menu: one labelled box per variable
// of the report's statement, the values checked, bound and run read-only, and the rows printed
// or previewed on the programmable listing with the report's groups, totals and layout.

#include "platform/ui/Form.h"

#include <QList>
#include <QString>
#include <memory>

class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TMDInformes;
class TPanel;
class TResultadoSQL;
class TStatusBar;

class TfGENEUINF : public TForm
{
    Q_OBJECT
    // Set by the menu (or the designer) right after the window is created: the report runs
    // under this name.
    Q_PROPERTY(QString NombreInforme READ NombreInforme WRITE SetNombreInforme)
public:
    explicit TfGENEUINF(QWidget* parent = nullptr);
    ~TfGENEUINF() override;

    QString NombreInforme() const { return m_nombre; }
    // Reads the report (its stored name for a translated one) and builds the prompts; a
    // missing report or an empty statement: "¡El informe no está disponible!" and the window
    // closes.
    void SetNombreInforme(const QString& Nombre);

    QString SentenciaSQL;
    QString Instrucciones;
    QList<TLabel*> lbParametros;
    QList<TEdit*> edParametros;
    TPanel *PanelParametros = nullptr, *PanelParametrosInterno = nullptr, *PanelOtrasOpciones = nullptr,
           *PanelVisualizacionPrevia = nullptr, *PanelControl = nullptr;
    TLabel* LBPanelParametros = nullptr;
    TLabel* lbSinRestricciones = nullptr;
    TCheckBox *ListarSoloTotales = nullptr, *VisualizacionPrevia = nullptr;
    TButton *pbListar = nullptr, *pbSalir = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    // The rows of the last run.
    TResultadoSQL* ClientDataSet1 = nullptr;

    void CrearRestricciones();
    // Copies each repeat's value from its first occurrence, then checks every value (one
    // warning per wrong value).
    bool ValidarRestricciones();
    // Checks, binds and runs; the error text, empty on success.
    Q_INVOKABLE QString EjecutarInforme();
    // "&Listar": runs and prints or previews the rows.
    Q_INVOKABLE void Listar();

private:
    // The variables with their defaults, one entry per occurrence ("_n" for repeats).
    QStringList m_variables;
    QString m_nombre;
    std::unique_ptr<TMDInformes> m_informes;
};
