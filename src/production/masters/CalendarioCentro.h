#pragma once
// A process centre's month calendar: the 42 cells of a month (Monday first), and the days of the
// month the centre has personalised (CALENPRO) or takes from its company calendar (CALENDAR),
// read once per month; the personalisation of a day and its removal over a range of dates.

#include <QDate>
#include <QHash>
#include <QList>
#include <QPair>
#include <QVariant>
#include <QString>
#include <QVector>

class TXOQDatabase;

// The day numbers of a month's six weeks, Monday to Sunday, 0 for a cell outside the month.
QVector<int> CeldasMes(int Ano, int Mes);

enum class TTipoDiaCalendario { Ninguno, Empresa, Personalizado };

struct TDiaCalendario
{
    TTipoDiaCalendario Tipo = TTipoDiaCalendario::Ninguno;
    int NumeroHorario = 0;
    int Actividad = 0;
};

// A day defined in both tables is the centre's own.
TDiaCalendario TipoDia(const QHash<int, TDiaCalendario>& Personalizados, const QHash<int, TDiaCalendario>& Empresa,
                       int Dia);

class TCalendarioCentro
{
public:
    explicit TCalendarioCentro(TXOQDatabase* Database);

    // The process centres (code, description) and the schedules (number, description), in key
    // order, for the window's lists.
    QList<QPair<QVariant, QString>> Centros();
    QList<QPair<QVariant, QString>> Horarios();

    // The days of the month the centre defines, by day number: personalised over company days.
    QHash<int, TDiaCalendario> LeerMes(const QString& Proceso, int Calendario, int Ano, int Mes);
    // Writes (or overwrites) the centre's own schedule and activity of a day. False with Error.
    bool Personalizar(const QString& Proceso, int Calendario, const QDate& Fecha, int NumeroHorario, int Actividad,
                      QString& Error);
    // Removes the centre's own days from Desde up to (not including) Hasta. False with Error.
    bool Despersonalizar(const QString& Proceso, int Calendario, const QDate& Desde, const QDate& Hasta,
                         QString& Error);

private:
    TXOQDatabase* m_db;
};
