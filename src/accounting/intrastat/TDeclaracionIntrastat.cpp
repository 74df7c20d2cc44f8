// The Intrastat declaration: items read, merged and written as a CUSDEC interchange.
#include "accounting/intrastat/TDeclaracionIntrastat.h"

#include "core/data/components/TXOQDatabase.h"
#include "core/data/module/TModuloDatos.h"
#include "platform/base/Importe.h"
#include "platform/db/SqlConnection.h"
#include "sales/engine/TMDFacturacion.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace
{
std::optional<double> Numero(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return v.toDouble();
}

std::optional<double> Sumar(const std::optional<double>& a, const std::optional<double>& b)
{
    if (!a && !b)
        return std::nullopt;
    return a.value_or(0) + b.value_or(0);
}

// Two lines merge when everything declared about the goods and the partner is equal.
bool MismaLinea(const TPartidaIntrastat& a, const TPartidaIntrastat& b)
{
    return a.Caracter == b.Caracter && a.CodigoEstado == b.CodigoEstado && a.CodigoProvincia == b.CodigoProvincia &&
           a.CondicionesEntrega == b.CondicionesEntrega && a.NaturalezaTransaccion == b.NaturalezaTransaccion &&
           a.ModalidadTransporte == b.ModalidadTransporte && a.PuertoAeropuerto == b.PuertoAeropuerto &&
           a.PaisOrigen == b.PaisOrigen && a.CodigoMercancia == b.CodigoMercancia &&
           a.RegimenEstadistico == b.RegimenEstadistico && a.NIFOperador == b.NIFOperador;
}

QString DosDigitos(int n)
{
    return QStringLiteral("%1").arg(n % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

TDeclaracionIntrastat::TDeclaracionIntrastat(TXOQDatabase* Database, int EmpresaContable)
    : m_db(Database)
    , m_prefijo(TMDFacturacion::PrefijoEmpresaContable(EmpresaContable))
{
}

QList<TPartidaIntrastat> TDeclaracionIntrastat::Partidas(const TPeriodoIntrastat& p) const
{
    const TSqlResult r = m_db->Conexion().Execute(
        QStringLiteral("SELECT TipoTransaccion, Ejercicio, Mes, NumeroPeriodo, Caracter, NumeroPartida, CodigoMercancia, "
                       "Descripcion, CodigoEstado, CodigoProvincia, CondicionesEntrega, NaturalezaTransaccion, "
                       "ModalidadTransporte, PuertoAeropuerto, PaisOrigen, RegimenEstadistico, MasaNeta, "
                       "UnidadSuplementaria, ImporteFacturado, ValorEstadistico, DocumentoOrigen, NIFOperador FROM ") +
            m_prefijo +
            QStringLiteral("INTRSTAT WHERE TipoTransaccion = ? AND Ejercicio = ? AND Mes = ? AND NumeroPeriodo = ? "
                           "AND Caracter = ? AND NumeroPartida BETWEEN ? AND ? ORDER BY NumeroPartida"),
        {p.TipoTransaccion, p.Ejercicio, p.Mes, p.NumeroPeriodo, p.Caracter, p.DesdePartida, p.HastaPartida});
    if (!r.ok)
        throw std::runtime_error(r.error.toStdString());
    QList<TPartidaIntrastat> partidas;
    for (const auto& f : r.rows) {
        TPartidaIntrastat i;
        i.TipoTransaccion = f[0].toString();
        i.Ejercicio = f[1].toInt();
        i.Mes = f[2].toInt();
        i.NumeroPeriodo = f[3].toString();
        i.Caracter = f[4].toString();
        i.NumeroPartida = f[5].toInt();
        QString* textos[] = {&i.CodigoMercancia,       &i.Descripcion,         &i.CodigoEstado,
                             &i.CodigoProvincia,       &i.CondicionesEntrega,  &i.NaturalezaTransaccion,
                             &i.ModalidadTransporte,   &i.PuertoAeropuerto,    &i.PaisOrigen,
                             &i.RegimenEstadistico};
        for (int c = 0; c < 10; ++c)
            *textos[c] = f[6 + c].toString();
        i.MasaNeta = Numero(f[16]);
        i.UnidadSuplementaria = f[17].toString();
        i.ImporteFacturado = Numero(f[18]);
        i.ValorEstadistico = Numero(f[19]);
        i.DocumentoOrigen = f[20].toString();
        i.NIFOperador = f[21].toString();
        partidas << i;
    }
    return partidas;
}

TDeclaranteIntrastat TDeclaracionIntrastat::DeclaranteDeParametros()
{
    TDeclaranteIntrastat d;
    if (!ModuloDatos)
        return d;
    const auto p = [](const char* campo) { return ModuloDatos->ParamGeneralTexto(QString::fromLatin1(campo)); };
    d = {p("CIF"),          p("RazonSocial"),         p("Direccion"),        p("CodigoPostal"),
         p("Poblacion"),    p("Provincia"),           p("CIFTercero"),       p("NombreTercero"),
         p("DireccionTercero"), p("CodigoPostalTercero"), p("PoblacionTercero"), p("ProvinciaTercero")};
    return d;
}

const QStringList& TDeclaracionIntrastat::Caracteres()
{
    static const QStringList caracteres{QStringLiteral("Normal"), QStringLiteral("Rectificativa"),
                                        QStringLiteral("Anulativa"), QStringLiteral("Sin Operacion"),
                                        QStringLiteral("Complementaria")};
    return caracteres;
}

QString TDeclaracionIntrastat::CodigoCaracter(const QString& Caracter)
{
    return Caracter == QLatin1String("Sin Operacion") ? QStringLiteral("O") : Caracter.left(1);
}

QList<TPartidaIntrastat> TDeclaracionIntrastat::Lineas(const QList<TPartidaIntrastat>& Partidas,
                                                       const TPeriodoIntrastat& Periodo, bool Reagrupar,
                                                       bool ParaFichero)
{
    QList<TPartidaIntrastat> lineas;
    for (const TPartidaIntrastat& i : Partidas) {
        TPartidaIntrastat l = i;
        l.TipoTransaccion = Periodo.TipoTransaccion.left(1);
        l.Ejercicio = Periodo.Ejercicio;
        l.Mes = Periodo.Mes;
        l.NumeroPeriodo = Periodo.NumeroPeriodo;
        l.Caracter = CodigoCaracter(Periodo.Caracter);
        if (l.PaisOrigen.isEmpty())
            l.PaisOrigen = QStringLiteral("ES");
        if (ParaFichero && l.CodigoEstado.isEmpty())
            l.CodigoEstado = QStringLiteral("ES");
        else if (ParaFichero && l.CodigoEstado == QLatin1String("GR"))
            l.CodigoEstado = QStringLiteral("EL");
        if (Reagrupar) {
            auto igual = std::find_if(lineas.begin(), lineas.end(), [&](const auto& o) { return MismaLinea(o, l); });
            if (igual != lineas.end()) {
                igual->MasaNeta = Sumar(igual->MasaNeta, l.MasaNeta);
                igual->ImporteFacturado = Sumar(igual->ImporteFacturado, l.ImporteFacturado);
                igual->ValorEstadistico = Sumar(igual->ValorEstadistico, l.ValorEstadistico);
                igual->UnidadSuplementaria =
                    General(Unidades(igual->UnidadSuplementaria) + Unidades(l.UnidadSuplementaria));
                continue;
            }
        }
        l.Linea = Reagrupar ? int(lineas.size()) + 1 : i.NumeroPartida;
        l.NumeroPartida = l.Linea;
        lineas << l;
    }
    return lineas;
}

QString TDeclaracionIntrastat::Valor(const QString& Texto, int Maximo)
{
    // The interchange's repertoire is plain ASCII: accents are dropped (Ñ becomes N) and what
    // has no plain form is written as "?", which the release character then keeps literal.
    const auto llano = [](QChar c) {
        return c.unicode() < 0x80 && c != QLatin1Char('\'') && c != QLatin1Char('+') && c != QLatin1Char(':') &&
               c != QLatin1Char('?');
    };
    // Most values (codes, numbers) are plain already.
    if (std::all_of(Texto.begin(), Texto.end(), llano))
        return Maximo > 0 ? Texto.left(Maximo) : Texto;
    QString plano;
    for (const QChar c : Texto.normalized(QString::NormalizationForm_KD)) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        plano += c.unicode() < 0x80 ? c : QLatin1Char('?');
    }
    if (Maximo > 0)
        plano.truncate(Maximo);
    QString escrito;
    for (const QChar c : plano) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('+') || c == QLatin1Char(':') || c == QLatin1Char('?'))
            escrito += QLatin1Char('?');
        escrito += c;
    }
    return escrito;
}

QString TDeclaracionIntrastat::DosDecimales(double v)
{
    return DosDecimales(TImporte::DeDouble(v));
}

QString TDeclaracionIntrastat::DosDecimales(const TImporte& v)
{
    // Rounded as every amount of the program, halves away from zero on the decimal the float
    // stands for (2,675 gives 2,68); a rounded zero has no sign.
    return v.Texto(2);
}

QString TDeclaracionIntrastat::General(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

double TDeclaracionIntrastat::Unidades(const QString& Texto)
{
    bool ok = false;
    QString t = Texto.trimmed();
    const double v = t.replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

QStringList TDeclaracionIntrastat::Segmentos(const QList<TPartidaIntrastat>& Lineas, const TPeriodoIntrastat& Periodo,
                                             const TDeclaranteIntrastat& d, const TOpcionesCusdec& o)
{
    const QDate hoy = o.Ahora.date();
    const QTime hora = o.Ahora.time();
    const QString hh = DosDigitos(hora.hour()), nn = DosDigitos(hora.minute()), ss = DosDigitos(hora.second());
    const QString R = DosDigitos(hoy.year()) + DosDigitos(hoy.month()) + DosDigitos(hoy.day()) + hh + nn + ss;
    const bool expedicion = Periodo.EsExpedicion();
    const QString F = expedicion ? QStringLiteral("D") : QStringLiteral("A");
    QString M;
    if (!Lineas.isEmpty()) {
        const QString c = Lineas.last().Caracter;
        M = c == QLatin1String("A") ? QStringLiteral("3") : c == QLatin1String("R") ? QStringLiteral("5") : QString();
    }
    const QString S = DosDigitos(o.FechaEnvio.year()) + DosDigitos(o.FechaEnvio.month()) + DosDigitos(o.FechaEnvio.day());
    const QString mes = DosDigitos(Periodo.Mes);
    const QString cif = Valor(d.CIF);
    const bool sinOperacion = Periodo.SinOperacion();
    TImporte total;
    for (const auto& l : Lineas)
        total += TImporte::DeDouble(l.ImporteFacturado.value_or(0));

    QStringList s;
    s << QStringLiteral("UNB+UNOA:1+") + cif + QStringLiteral(":ZZ+AEATADUE:ZZ+") + S + QLatin1Char(':') + hh + nn +
             QLatin1Char('+') + R + (o.Prueba ? QStringLiteral("++++++1") : QString()) + QLatin1Char('\'');
    s << QStringLiteral("UNH+") + R + QStringLiteral("+CUSDEC:1:921:UN:INT003'");
    s << QStringLiteral("BGM+896+") + cif + QString::number(Periodo.Ejercicio).mid(2, 2) + mes + F + R.mid(4, 8) +
             QLatin1Char('+') + M + QLatin1Char('\'');
    s << QStringLiteral("CST++") + F + QStringLiteral(":176'");
    s << QStringLiteral("DTM+320:") + DosDigitos(Periodo.Ejercicio) + mes + QLatin1Char('\'');
    s << QStringLiteral("DTM+137:") + S + QLatin1Char('\'');
    if (sinOperacion)
        s << QStringLiteral("GIS+NIL:42'");
    s << (o.Detallada ? QStringLiteral("GIS+D:105'") : QStringLiteral("GIS+E:105'"));
    if (!sinOperacion && !M.isEmpty())
        s << QStringLiteral("RFF+ACW:") + Valor(o.DeclaracionPrevia) + QLatin1Char('\'');
    s << QStringLiteral("NAD+DT+") + cif + QLatin1Char('+') + Valor(d.RazonSocial, 35) + QLatin1Char(':') +
             Valor(d.Direccion, 35) + QLatin1Char(':') + Valor(d.CodigoPostal) + Valor(d.Poblacion, 30) + QLatin1Char(':') +
             Valor(d.Provincia, 35) + QLatin1Char('\'');
    if (!d.NombreTercero.isEmpty() && !d.CIF.isEmpty())
        s << QStringLiteral("NAD+AE+") + Valor(d.CIFTercero) + QLatin1Char('+') + Valor(d.NombreTercero, 35) +
                 QLatin1Char(':') + Valor(d.DireccionTercero, 35) + QLatin1Char(':') +
                 Valor(d.CodigoPostalTercero) + Valor(d.PoblacionTercero, 30) + QLatin1Char(':') +
                 Valor(d.ProvinciaTercero, 35) + QLatin1Char('\'');
    s << QStringLiteral("NAD+DO+DA'") << QStringLiteral("MOA+ZZZ::EUR'");
    s << (!total.EsCero() && !sinOperacion ? QStringLiteral("MOA+39:") + DosDecimales(total) + QStringLiteral(":EUR'")
                                      : QStringLiteral("MOA+39:0:EUR'"));
    s << QStringLiteral("UNS+D'");

    // The CN partner of dispatches is declared from the periods of 2022 on.
    const bool conSocio = expedicion && (Periodo.Ejercicio > 2021);
    int grupos = 0;
    double masa = 0, unidades = 0;
    TImporte facturado, estadistico;
    if (!sinOperacion) {
        for (const auto& l : Lineas) {
            ++grupos;
            s << QStringLiteral("CST+") + QString::number(grupos) + QLatin1Char('+') + Valor(l.CodigoMercancia) +
                     QStringLiteral(":122++") + Valor(l.NaturalezaTransaccion) + QStringLiteral(":112+") +
                     Valor(l.RegimenEstadistico) + QStringLiteral(":177'");
            s << (expedicion ? QStringLiteral("LOC+36+") : QStringLiteral("LOC+35+")) + Valor(l.CodigoEstado) +
                     QLatin1Char('\'');
            s << QStringLiteral("LOC+27+") + Valor(l.PaisOrigen) + QLatin1Char('\'');
            s << (expedicion ? QStringLiteral("LOC+106+") : QStringLiteral("LOC+47+")) + Valor(l.CodigoProvincia) +
                     QLatin1Char('\'');
            if (l.ModalidadTransporte == QLatin1String("1") || l.ModalidadTransporte == QLatin1String("4"))
                s << (expedicion ? QStringLiteral("LOC+9+") : QStringLiteral("LOC+11+")) + Valor(l.PuertoAeropuerto) +
                         QLatin1Char('\'');
            s << QStringLiteral("MEA+WT++KGM:") + General(l.MasaNeta.value_or(0)) + QLatin1Char('\'');
            s << QStringLiteral("MEA+AAE++NAR:") +
                     (l.UnidadSuplementaria.isEmpty() ? QStringLiteral("0") : Valor(l.UnidadSuplementaria)) +
                     QLatin1Char('\'');
            s << QStringLiteral("TDT+2++") + Valor(l.ModalidadTransporte) + QLatin1Char('\'');
            s << QStringLiteral("MOA+38:") +
                     (l.ImporteFacturado ? DosDecimales(*l.ImporteFacturado) : QStringLiteral("0")) + QLatin1Char('\'');
            s << QStringLiteral("MOA+123:") +
                     (l.ValorEstadistico ? DosDecimales(*l.ValorEstadistico) : QStringLiteral("0")) + QLatin1Char('\'');
            s << QStringLiteral("TOD+++") + Valor(l.CondicionesEntrega) + QLatin1Char('\'');
            if (conSocio)
                s << QStringLiteral("NAD+CN+") + Valor(l.NIFOperador) + QStringLiteral(":148'");
            masa += l.MasaNeta.value_or(0);
            unidades += Unidades(l.UnidadSuplementaria);
            facturado += TImporte::DeDouble(l.ImporteFacturado.value_or(0));
            estadistico += TImporte::DeDouble(l.ValorEstadistico.value_or(0));
        }
    }
    s << QStringLiteral("UNS+S'");
    if (!Lineas.isEmpty() && Lineas.last().Caracter == QLatin1String("O")) {
        for (const char* c : {"2", "18", "19", "20", "21"})
            s << QStringLiteral("CNT+") + QLatin1String(c) + QStringLiteral(":0'");
    } else {
        s << QStringLiteral("CNT+2:") + QString::number(grupos) + QLatin1Char('\'');
        s << QStringLiteral("CNT+18:") + General(masa) + QLatin1Char('\'');
        s << QStringLiteral("CNT+19:") + General(unidades) + QLatin1Char('\'');
        s << QStringLiteral("CNT+20:") + DosDecimales(facturado) + QLatin1Char('\'');
        s << QStringLiteral("CNT+21:") + DosDecimales(estadistico) + QLatin1Char('\'');
    }
    // From UNH to UNT, both included: everything so far but UNB, and UNT itself.
    s << QStringLiteral("UNT+") + QString::number(s.size()) + QLatin1Char('+') + R + QLatin1Char('\'');
    s << QStringLiteral("UNZ+1+") + R + QLatin1Char('\'');
    return s;
}

QByteArray TDeclaracionIntrastat::Contenido(const QStringList& Segmentos)
{
    QByteArray bytes("\xEF\xBB\xBF");
    for (const QString& s : Segmentos)
        bytes += s.toUtf8() + "\r\n";
    return bytes;
}

bool TDeclaracionIntrastat::GrabarFichero(const QString& Ruta, const QStringList& Segmentos)
{
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Contenido(Segmentos);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
