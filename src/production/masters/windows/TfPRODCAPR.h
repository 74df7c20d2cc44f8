#pragma once
// "Maestro de Calendarios de Centros de Proceso": one month of a centre's calendar as a grid of
// days (Monday first), its own days apart from its company calendar's; while editing is on a
// click gives a day the chosen schedule and activity, and a day, the month or the year lose
// theirs. Opened from the process-centre window, which hands over the centre, month and
// calendar before creating it.

#include "platform/ui/Form.h"
#include "production/masters/CalendarioCentro.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TXOQTable;

class TfPRODCAPR : public TForm
{
    Q_OBJECT
public:
    static QString ParamCodigoProceso;
    static int ParamAnoCalendario;
    static int ParamMesCalendario;
    static int ParamCodigoCalendario;

    explicit TfPRODCAPR(QWidget* parent = nullptr);
    ~TfPRODCAPR() override;

    QPushButton* pbEditar = nullptr;
    QPushButton* pbSalir = nullptr;
    QLineEdit* EditAno = nullptr;
    QLineEdit* EditMes = nullptr;
    QPushButton* pbAnoAnterior = nullptr;
    QPushButton* pbAnoSiguiente = nullptr;
    QPushButton* pbMesAnterior = nullptr;
    QPushButton* pbMesSiguiente = nullptr;
    QComboBox* ComboProceso = nullptr;
    QPushButton* pbEliminar_AnoActual = nullptr;
    QPushButton* pbEliminar_MesActual = nullptr;
    QTableWidget* SGrid = nullptr;
    QComboBox* ComboHorario = nullptr;
    QLineEdit* EditActividad = nullptr;

    int AnoCalendario = 0;
    int MesCalendario = 0;
    int CodigoCalendario = 0;

    // The month shown, a year or a month further or back (within years 1 to 9999).
    void CambiarAno(int Paso);
    void CambiarMes(int Paso);
    // A click on a cell: while editing is on, the day takes the chosen schedule and activity.
    void SeleccionarCelda(int Fila, int Columna);
    // The day of a cell of rows 1 to 6 (0 for none) and what the month's calendars say of it.
    int DiaCelda(int Fila, int Columna) const;
    TDiaCalendario DatosCelda(int Fila, int Columna) const;
    // Whether the cell's number is drawn as today's.
    bool EsHoy(int Fila, int Columna) const;
    Q_INVOKABLE void pbEliminar_AnoActualClick(QObject* Sender = nullptr);
    Q_INVOKABLE void pbEliminar_MesActualClick(QObject* Sender = nullptr);
    Q_INVOKABLE void DespersonalizarDiaClick(QObject* Sender = nullptr);
    QString CodigoProceso() const;

private:
    void CrearControles();
    void RellenarCalendario();
    void Despersonalizar(const QString& Pregunta, const QDate& Desde, const QDate& Hasta);

    std::unique_ptr<TCalendarioCentro> m_calendario;
    QVector<int> m_celdas;
    QHash<int, TDiaCalendario> m_dias;
    QList<TXOQTable*> m_tablas;
};
