/*
 * Prepares the tables and a live module before a test and offers short helpers that fill the
 * tables. Tests speak in day numbers and text times, which Dia, Fecha, H and Hora turn into stored
 * values. The row helpers write through Ejecutar, and checks read single values back through Leer.
 * Parameters go through Parametro, because a plain update would not reach the module until
 * LeerParametros runs.
 */
#pragma once
// The attendance module over real databases (SQLite and PostgreSQL): the attendance, schedule,
// calendar and operator tables made from their definitions, rows written by hand, and a
// TMDPresencia on the company database that reads its parameters again after they change.
#include "core/data/module/ModuloDatosAFixture.h"

#include "production/attendance/TMDPresencia.h"

#include <memory>

class PresenciaTest : public ModuloDatosATest
{
protected:
    void SetUp() override
    {
        ModuloDatosATest::SetUp();
        // A skip or fatal failure in the base only ends the base's SetUp, so it is checked here
        // before the session is used. Derived fixtures must repeat the check after calling this
        // one.
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const char* t : {"PARAPRES", "LECTURA", "MARCAJE", "HORARIO", "CALENDAR", "CALENOPE", "OPERARIO"})
            Tabla(QString::fromLatin1(t));
        presencia = std::make_unique<TMDPresencia>(sesion->Database);
        presencia->ModuloDatosCreate();
    }
    void TearDown() override
    {
        // The module works on the session's database, so it is released before the base takes its
        // part down.
        presencia.reset();
        ModuloDatosATest::TearDown();
    }

    void Ejecutar(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        // A fatal assertion leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(r.ok) << qPrintable(sql) << ": " << qPrintable(r.error);
    }
    QVariant Leer(const QString& sql, const QVariantList& p = {})
    {
        const TSqlResult r = Empresa().Execute(sql, p);
        EXPECT_TRUE(r.ok) << qPrintable(r.error);
        // No rows gives an invalid QVariant, whose toInt() is 0, so a missing row and a stored 0
        // look alike to the callers.
        return r.rows.isEmpty() ? QVariant() : r.rows[0][0];
    }

    // "hh:mm" or "hh:mm:ss"; "24:00" is the end of the day (00:00).
    static QTime H(const char* texto)
    {
        const QString t = QString::fromLatin1(texto);
        if (t == QLatin1String("24:00"))
            return QTime(0, 0);
        // Text that does not parse gives an invalid QTime without failing the test.
        return QTime::fromString(t, t.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    }
    // A time of day as the tables store it.
    static QDateTime Hora(const char* texto) { return QDateTime(QDate(1899, 12, 30), H(texto)); }
    // Monday 2 March 2026 is day 1.
    static QDate Dia(int d) { return QDate(2026, 3, 1).addDays(d); }
    static QDateTime Fecha(int d) { return QDateTime(Dia(d), QTime(0, 0)); }

    // The defaults are a split day of 5 + 3 hours, matching horas. Tests name the fields they
    // change, and designated initializers must follow the declaration order, so moving a field
    // breaks them. Setting i2 and f2 to "00:00" leaves one band.
    struct THorario {
        int numero = 1;
        QString tipoHorario = QStringLiteral("Fijo"), tipoTurno = QStringLiteral("Diurno");
        const char *i1 = "08:00", *f1 = "13:00", *i2 = "15:00", *f2 = "18:00";
        QString agrupacion;
        double horas = 8;
        const char *paradaInicio = "00:00", *paradaFinal = "00:00";
        QString grupo;
    };
    void Horario(const THorario& h)
    {
        Ejecutar("INSERT INTO HORARIO (Numero, Descripcion, TipoHorario, TipoTurno, HoraInicio1, HoraFinal1, "
                 "HoraInicio2, HoraFinal2, Agrupacion, NumeroHoras, HoraInicioParada, HoraFinalParada, "
                 "TiempoSuplementario, MinReqTiempoSuplementario, GrupoAnalisis) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0.5, 6, ?)",
                 {h.numero, "H" + QString::number(h.numero), h.tipoHorario, h.tipoTurno, Hora(h.i1), Hora(h.f1),
                  Hora(h.i2), Hora(h.f2), h.agrupacion, h.horas, Hora(h.paradaInicio), Hora(h.paradaFinal),
                  h.grupo});
    }
    void Operario(int codigo, int calendario)
    {
        Ejecutar("INSERT INTO OPERARIO (Codigo, Nombre, CodigoCalendario) VALUES (?, ?, ?)",
                 {codigo, "Operario " + QString::number(codigo), calendario});
    }
    // The calendar's schedule on days desde..hasta.
    void Calendario(int codigo, int desde, int hasta, int horario)
    {
        // Both ends are included: days 1 to 5 write five rows, and a desde after hasta writes
        // none.
        for (int d = desde; d <= hasta; ++d)
            Ejecutar("INSERT INTO CALENDAR (Codigo, Fecha, EsDiaTrabajado, NumeroHorario) VALUES (?, ?, 'SI', ?)",
                     {codigo, Fecha(d), horario});
    }
    void Propio(int operario, int dia, int horario)
    {
        Ejecutar("INSERT INTO CALENOPE (CodigoOperario, Fecha, NumeroHorario) VALUES (?, ?, ?)",
                 {operario, Fecha(dia), horario});
    }
    void Marcaje(int numero, int operario, int dia, const char* hora, const QString& tipo, int horario = 0)
    {
        Ejecutar("INSERT INTO MARCAJE (Numero, CodigoOperario, Fecha, Hora, TipoMarcaje, NumeroHorario) "
                 "VALUES (?, ?, ?, ?, ?, ?)",
                 {numero, operario, Fecha(dia), Hora(hora), tipo, horario});
    }
    int HorarioMarcaje(int numero)
    {
        return Leer("SELECT NumeroHorario FROM MARCAJE WHERE Numero = ?", {numero}).toInt();
    }
    // A column of the parameters row (written first when missing), read again by the module.
    void Parametro(const QString& columna, const QVariant& valor)
    {
        // A new row holds only its key, so the other columns take the table's values and no longer
        // the module's defaults for a missing row.
        if (Leer("SELECT COUNT(*) FROM PARAPRES").toInt() == 0)
            Ejecutar("INSERT INTO PARAPRES (IdRegistro) VALUES (1)");
        // A column name cannot be a bound value, so it is joined into the text. There is no WHERE
        // because the table holds a single row.
        Ejecutar("UPDATE PARAPRES SET " + columna + " = ?", {valor});
        ASSERT_TRUE(presencia->LeerParametros());
    }

    // Held by pointer so that it can be created after the tables and replaced in the middle of a
    // test.
    std::unique_ptr<TMDPresencia> presencia;
};
