#pragma once
// The accounting services a goods receipt's journal entry is written through, faked: its lines
// go to APUNTE of a database named by a prefix on the company connection (so the receipt's
// transaction covers them), and its n-th write can be made to fail.
#include "purchasing/orders/TMDCompras.h"

#include "platform/db/SqlConnection.h"

#include <QHash>

// The accounting services as the receipts use them; `fallarEn` makes its n-th write fail.
class TContabilidadFalsa : public TMDCompras::TContabilidadRecepciones
{
public:
    TContabilidadFalsa(TSqlConnection& Conexion, const QString& Prefijo) : c(Conexion), prefijo(Prefijo) {}

    QVariant Parametro(const QString& Campo) override { return parametros.value(Campo); }

    bool EliminarAsiento(int Ejercicio, int NumeroAsiento) override
    {
        return Escribir() && c.Execute("DELETE FROM " + prefijo + "APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ?",
                                       {Ejercicio, NumeroAsiento})
                                 .ok;
    }

    int GetEjercicio(const QDateTime& Fecha) override { return Fecha.date().year(); }

    int SiguienteAsientoDisponible(int Ejercicio, int) override
    {
        const TSqlResult r =
            c.Execute("SELECT MAX(NumeroAsiento) FROM " + prefijo + "APUNTE WHERE Ejercicio = ?", {Ejercicio});
        return (r.rows.isEmpty() ? 0 : r.rows[0][0].toInt()) + 1;
    }

    int AgregarAsiento(int, int NumeroAsiento, const QDateTime&, int, const QString&) override
    {
        return Escribir() ? NumeroAsiento : 0;
    }

    int AgregarApunte(const TApunte& a) override
    {
        if (a.ImporteDebe.EsCero() && a.ImporteHaber.EsCero())
            return 0;
        if (!Escribir())
            return -1;
        const TSqlResult n = c.Execute("SELECT COUNT(*) FROM " + prefijo +
                                           "APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ?",
                                       {a.Ejercicio, a.NumeroAsiento});
        const int apunte = n.rows.isEmpty() ? 1 : n.rows[0][0].toInt() + 1;
        const TSqlResult r = c.Execute(
            "INSERT INTO " + prefijo +
                "APUNTE (Ejercicio, NumeroAsiento, NumeroApunte, Fecha, NumeroDiario, Tipo, CodigoCuenta, "
                "CodigoConcepto, Descripcion, NumeroDocumento, CodigoContrapartida, ImporteDebe, ImporteHaber) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {a.Ejercicio, a.NumeroAsiento, apunte, a.Fecha, a.NumeroDiario, a.Tipo, a.CodigoCuenta, a.CodigoConcepto,
             a.Descripcion, a.NumeroDocumento, a.CodigoContrapartida, a.ImporteDebe.AVariant(),
             a.ImporteHaber.AVariant()});
        return r.ok ? apunte : -1;
    }

    bool CuadreAsientoOK(int Ejercicio, int NumeroAsiento, TImporte& DescuadreDebe, bool& Ok) override
    {
        const TSqlResult r = c.Execute("SELECT ImporteDebe, ImporteHaber FROM " + prefijo +
                                           "APUNTE WHERE Ejercicio = ? AND NumeroAsiento = ?",
                                       {Ejercicio, NumeroAsiento});
        Ok = r.ok;
        DescuadreDebe = TImporte();
        for (const auto& f : r.rows)
            DescuadreDebe += TImporte::DeVariant(f[0]) - TImporte::DeVariant(f[1]);
        return DescuadreDebe.EsCero();
    }

    // The book's next number, or the one a test hands out first (a number another workstation
    // already took).
    int SiguienteDocumentoCompras(int Ejercicio, int) override
    {
        if (!numerosDados.isEmpty())
            return numerosDados.takeFirst();
        const TSqlResult r =
            c.Execute("SELECT MAX(NumeroDocumento) FROM " + prefijo + "RECIBIDA WHERE Ejercicio = ?", {Ejercicio});
        return (r.rows.isEmpty() ? 0 : r.rows[0][0].toInt()) + 1;
    }

    bool ValidarNumeroFacturaRectificada(const QString& Valor, const QString&, double, const QString&) override
    {
        rectificadasValidadas << Valor;
        return !Valor.contains("X");
    }

    // The choice records what it was asked and appends the numbers a test puts in `elegidas`.
    QString SeleccionarNumeroFacturaRectificada(int CodigoProveedor, const QString& ValorActual,
                                                const QString& Origen) override
    {
        seleccionesPedidas << QString::number(CodigoProveedor) + "|" + ValorActual + "|" + Origen;
        if (elegidas.isEmpty())
            return ValorActual;
        return ValorActual.isEmpty() ? elegidas : ValorActual + "," + elegidas;
    }

    // Grouping bills of the accounting company are those whose reference is listed in
    // `agrupaciones`.
    bool EsEfectoAgrupacion(const QString& Tipo, const QString& Referencia, int EmpresaContable) override
    {
        agrupacionesPreguntadas << Tipo + "|" + Referencia + "|" + QString::number(EmpresaContable);
        return agrupaciones.contains(Referencia);
    }

    QStringList seleccionesPedidas, agrupacionesPreguntadas, agrupaciones;
    QString elegidas;
    QList<int> numerosDados;
    QStringList rectificadasValidadas;
    QHash<QString, QVariant> parametros{{"ContabilAutoRecepciones", "SI"},
                                        {"NumeroMascaraRecepciones", 3},
                                        {"NumeroDiarioRecepciones", 4},
                                        {"NumeroDiarioGeneral", 1}};
    int fallarEn = 0; // 0: none
    int escrituras = 0;

private:
    bool Escribir() { return ++escrituras != fallarEn; }

    TSqlConnection& c;
    QString prefijo;
};
