#pragma once
// "Maestro de Márgenes de Ofertas": the margin templates (MARGEN), one at a time, with their
// formula lines (LMARGEN) in the grid below. A new line takes the template's highest line plus
// 1; the formula column's button opens the expression builder with the variables of the
// template's kind; a template is deleted with all its lines or not at all; the copy to other
// companies takes the lines along. Texts are stored without trailing blanks (TMaestrosOferta).

#include "core/dialogs/masters/VentanaMaestro.h"

#include <functional>
#include <memory>

class TDBComboBox;
class TDBEdit;
class TDataSource;
class TMaestrosOferta;
class TRejillaLineasMargen;

class TfOCLIMARG : public TfMaestro
{
    Q_OBJECT
public:
    explicit TfOCLIMARG(QWidget* parent = nullptr);
    ~TfOCLIMARG() override;

    TDBEdit* EditCodigoMargen = nullptr;
    TDBEdit* EditDescripcion = nullptr;
    TDBComboBox* EditTipo = nullptr;
    TXOQTable* Table2 = nullptr;
    TXOQDataSource* DataSource2 = nullptr;
    TRejillaLineasMargen* DBGrid1 = nullptr;
    QString NombreCampoLinea = QStringLiteral("Linea");

    // The expression builder (variables offered, current formula) -> the formula built, "" when
    // cancelled. By default the registered builder; tests replace it.
    std::function<QString(const QStringList& Variables, const QString& Expresion)> GeneradorExpresiones;
    // The variables offered for the current template.
    QStringList VariablesExpresion() const;

    // The template first, then the line; cancelling goes the other way.
    Q_INVOKABLE void pbConformeClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbCancelarClick(QObject* Sender = nullptr);
    // Only while neither the template nor a line is being edited.
    Q_INVOKABLE void Eliminar1Click(QObject* Sender = nullptr);
    Q_INVOKABLE void ListadoProgramable1Click(QObject* Sender = nullptr);
    // The button of the formula column.
    Q_INVOKABLE void ExpresionClick(QObject* Sender = nullptr);
    // The checks on leaving the key edit; true when the focus may move on.
    bool SalirCodigo();
    // Entering the lines saves a template being edited or entered first; false when it stays
    // unsaved.
    bool EntrarEnLineas();
    // Saves the line being edited or entered (another new line follows a new one); false when
    // nothing was saved.
    bool GrabarLinea();
    // Ctrl+Delete in the lines: asks and deletes the current line; false when nothing was
    // deleted.
    bool EliminarLineaMargen(Qt::KeyboardModifiers Modificadores);

    QList<TXOQTable*> TablasLineasCopia() const override { return {Table2}; }

protected:
    QVariantMap ValoresNuevaFila() const override;
    QString PreguntaEliminar() const override;
    bool ExisteClave(const QVariant& Valor) override;
    bool EliminarDependientes() override;
    void EnfocarClave() override;
    void AplicarEstadoClave(bool Editable) override;
    bool EnRejilla() const override { return false; }
    bool ContinuarTrasGrabar() const override { return false; }

private:
    void CrearCabecera();
    void CrearLineas();
    void RegistroCambiado();
    void AplicarEstadoLineas();
    void NuevaLinea(TDataSet* DataSet);
    QString CodigoActual() const;
    TMaestrosOferta& Reglas() const;

    mutable std::unique_ptr<TMaestrosOferta> m_reglas;
    // The common handling of the template's state, run before the lines' own.
    std::function<void(TDataSource*)> m_estadoCabecera;
    bool m_aplicandoEstado = false;
    int m_siguienteLinea = 1;
    QVariantMap m_lineaDuplicada;
};
