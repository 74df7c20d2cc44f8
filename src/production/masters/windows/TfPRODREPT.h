#pragma once
// "Reparto de Tiempos por Operario/Operación": the operators and operations of a team are typed
// as lists; entering the grid lays it out (one column per operator after the machine time, one
// row per operation) and the lists stay until "&Nuevo"; "&Grabar" writes and posts one work
// part per operator and operation in one transaction.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TMDProduccion;
class TRepartoTiempos;

class TfPRODREPT : public TForm
{
    Q_OBJECT
public:
    explicit TfPRODREPT(QWidget* parent = nullptr);
    ~TfPRODREPT() override;

    QLineEdit* Fecha = nullptr;
    QLineEdit* Hora = nullptr;
    QLineEdit* Cantidad = nullptr;
    QCheckBox* OperacionesTerminadas = nullptr;
    QLineEdit* Operarios = nullptr;
    QLineEdit* Operaciones = nullptr;
    QTableWidget* StringGrid1 = nullptr;
    QPushButton* pbGrabar = nullptr;
    QPushButton* pbAgregar = nullptr;
    QPushButton* pbSalir = nullptr;

    // The record search of a table (the program's search; a fake in tests).
    std::function<QVariant(const QString& Tabla)> Buscar;

    Q_INVOKABLE void StringGrid1Enter();
    Q_INVOKABLE void pbAgregarClick();
    Q_INVOKABLE void pbGrabarClick();
    Q_INVOKABLE void BuscarDatosDBEdit(QLineEdit* Edit);

protected:
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

private:
    void TeclaPulsada(int& Key, Qt::KeyboardModifiers Shift);

    std::unique_ptr<TMDProduccion> m_produccion;
    std::unique_ptr<TRepartoTiempos> m_reparto;
};
