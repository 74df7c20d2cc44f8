#pragma once
// The attendance parameters (PARAPRES, one row) as the module reads them when it is created.
// A missing row reads as empty values, for which the defaults below apply; the columns that no
// operation reads stay in the row untouched.

#include <QDate>
#include <QString>

struct TParametrosPresencia {
    double MultiploHorasExtra = 0, MultiploHorasActividad = 0, MultiploHorasIncidencia = 0;
    double Velocidad = 0;
    QString Paridad, BitsStop, BitsDatos;
    int Puerto = 0;
    double ToleranciaHorarioEntrada = 0;
    int DiasHorizonte = 0, DiasHorizonteHasta = 0;
    QString TraspasoMarcajesAuto;
    int DepurarMarcajes = 0;
    double CuantificacionHoras = 0;
    QString RedondeoEntradas, RedondeoSalidas, RedondeoIncidencias;
    QString ContarIncImputables, ContarIncNoImputables;
    QString AjusteTiempoAHorario, TipoTerminal, TerminalesInactivos, TiempoParadaEsPresencia;
    QString ActivarKeyPadEnPantalla, ListaContadores, ImputarNocturnasDiaSalida;

    // ---- The terminal line ----
    enum class TParidad { Ninguna, Par, Impar };
    // The port number (1 when empty) and its name, "COM" and the number.
    int NumeroPuerto() const { return Puerto == 0 ? 1 : Puerto; }
    QString NombrePuerto() const;
    // 9600 when empty.
    int Baudios() const;
    // "Ninguna" or empty: none; "Par": even; any other text: odd.
    TParidad ParidadLinea() const;
    // "1" or empty: one; anything else: two.
    int BitsParada() const;
    // "8" or empty: eight; anything else: seven.
    int BitsDeDatos() const;

    // ---- Transfers and calculations ----
    // The days of the reading window of a transfer run on Hoy: DiasHorizonte days before it up to
    // DiasHorizonteHasta days before it (both 0: today only).
    QDate DesdeVentanaLectura(const QDate& Hoy) const { return Hoy.addDays(-DiasHorizonte); }
    QDate HastaVentanaLectura(const QDate& Hoy) const { return Hoy.addDays(-DiasHorizonteHasta); }
    // A second reading of the same operator and kind within DepurarMarcajes seconds is a copy.
    bool PruebaCopias() const { return DepurarMarcajes >= 1; }
    // Times by calendar are clipped to the schedule's bands unless "NO".
    bool AjustarAHorario() const { return AjusteTiempoAHorario != QLatin1String("NO"); }
    bool ImputarNocturnasAlDiaSalida() const { return ImputarNocturnasDiaSalida == QLatin1String("SI"); }
};
