#pragma once
// "Listado de Recibos": prints receipts of receivable bills (COBRO) with a print format of kind
// "Recibo". The bills of one exercise and number range are filtered by order, account, dates,
// payment terms, currency, remittance and state; bills whose payment terms say no receipts are
// issued, and (when asked) bills grouped under a grouping bill, are left out. Each receipt row
// holds the amount and the dates in words (in Spanish whatever the machine's locale), the
// holder's name and address block, the bank, entity and branch names, and for a grouping bill
// the list of the bills it groups. Esc during a long run prints the receipts gathered so far.

#include "core/dialogs/TfListadoSeleccion.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QVariantMap>

#include <functional>
#include <memory>

class QListWidget;
class TEdit;
class TMDEfectos;

class TfEFECLREC : public TfListadoSeleccion
{
    Q_OBJECT
public:
    explicit TfEFECLREC(QWidget* parent = nullptr, TMDEfectos* Efectos = nullptr);
    ~TfEFECLREC() override;

    static const QStringList& ListaSituaciones();
    static QString Titulo() { return QStringLiteral("Listado de Recibos"); }

    TEdit *ElEjercicio = nullptr, *DesdeEfecto = nullptr, *HastaEfecto = nullptr, *DesdeOrden = nullptr,
          *HastaOrden = nullptr, *DesdeCuenta = nullptr, *HastaCuenta = nullptr, *DesdeFechaFactura = nullptr,
          *HastaFechaFactura = nullptr, *DesdeVencimiento = nullptr, *HastaVencimiento = nullptr,
          *DesdeFPago = nullptr, *HastaFPago = nullptr, *DesdeMoneda = nullptr, *HastaMoneda = nullptr,
          *DesdeEjercicioRemesa = nullptr, *HastaEjercicioRemesa = nullptr, *DesdeNumeroRemesa = nullptr,
          *HastaNumeroRemesa = nullptr, *LugarLibramiento = nullptr;
    TComboBox* FechaLibramiento = nullptr;
    QListWidget* Situaciones = nullptr;
    TCheckBox* ExcluirEfectosAgrupados = nullptr;

    // The rows of the last run, as written to the print table, and what the engine answered
    // (TResultadoImpresion as int; -1: no run).
    const QList<QVariantMap>& Recibos() const { return m_recibos; }
    int ResultadoImpresion = -1;
    // The print table kept after the run (for checks) and its name.
    bool ConservarTemporales = false;
    QString TablaRecibos() const { return m_tabla; }
    // The declaration of the print table.
    static QString DeclaracionRecibos();
    // Called before each bill is read (the window's events are processed there).
    std::function<void()> AntesDeCadaEfecto;

protected:
    bool DatosCorrectos() override;
    void Listar() override;

private:
    // The selection as typed, read once per run.
    struct TSeleccion
    {
        int Ejercicio = 0, DesdeEfecto = 0, HastaEfecto = 0, DesdeOrden = 0, HastaOrden = 0;
        QString DesdeCuenta, HastaCuenta;
        QDateTime DesdeFechaFactura, HastaFechaFactura, DesdeVencimiento, HastaVencimiento;
        int DesdeFPago = 0, HastaFPago = 0, DesdeMoneda = 0, HastaMoneda = 0;
        int DesdeEjercicioRemesa = 0, HastaEjercicioRemesa = 0, DesdeNumeroRemesa = 0, HastaNumeroRemesa = 0;
        QStringList Situaciones; // empty with "Todas"
        bool Todas = false;
        bool ExcluirAgrupados = true;
        bool FechaDeFactura = false;
        QDate Libramiento;
        QString Lugar;
    };
    TSeleccion Seleccion() const;
    bool CobroFilterRecord(const TSeleccion& S, const QVariantMap& Efecto);
    void GenerarRecibos(const TSeleccion& S);
    QVariantMap Recibo(const TSeleccion& S, const QVariantMap& Efecto);
    void EfectosAgrupados(const QString& Referencia, QVariantMap& Recibo);
    QStringList Nombres(const QString& Sql, const QVariantList& Valores, int Columnas);

    TMDEfectos* m_efectos = nullptr;
    std::unique_ptr<TMDEfectos> m_efectosPropio;
    QList<QVariantMap> m_recibos;
    QString m_tabla;
    QSet<int> m_sinRecibos; // payment terms that issue no receipts
    QHash<QString, QStringList> m_nombres;
};
