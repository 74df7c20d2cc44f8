#include "platform/report/Informe.h"

#include "platform/db/dataset/DataSet.h"
#include "platform/report/FormatoInforme.h"
#include "platform/report/MismoTexto.h"
#include "platform/report/RenderizadorPagina.h"

#include <QMultiHash>

#include <algorithm>
#include <atomic>
#include <unordered_map>
#include <utility>

// ---- context -----------------------------------------------------------------------------

void TContextoInforme::DefinirCampos(const QStringList& nombres)
{
    static std::atomic<quint64> definiciones{0};
    FCampos = ++definiciones;
    FIndices.clear();
    for (int i = 0; i < nombres.size(); ++i)
        FIndices.insert(nombres.at(i).toUpper(), i);
}

void TContextoInforme::DefinirFecha(const QDateTime& fecha)
{
    FDia = QDateTime(fecha.date(), QTime(0, 0));
    FHora = fecha.time().toString(QStringLiteral("hh:mm:ss"));
}

void TContextoInforme::NuevoEstado()
{
    static std::atomic<quint64> estados{0};
    FEstado = ++estados;
}

QVariant TContextoInforme::ValorCampo(const QString& nombre) const
{
    const int i = IndiceCampo(nombre);
    return i >= 0 && size_t(i) < Fila.size() ? Fila[size_t(i)] : QVariant();
}

namespace
{
// The report's variables, each by its two names.
enum class TVariableInforme { Ninguna, Pagina, Paginas, Fecha, Hora, Registro, Titulo };

TVariableInforme VariableInforme(const QString& nombre)
{
    struct TNombres {
        QLatin1StringView propio, ingles;
        TVariableInforme variable;
    };
    static constexpr TNombres kVariables[] = {
        {QLatin1StringView("PAGINA"), QLatin1StringView("PAGENUMBER"), TVariableInforme::Pagina},
        {QLatin1StringView("PAGINAS"), QLatin1StringView("PAGECOUNT"), TVariableInforme::Paginas},
        {QLatin1StringView("FECHA"), QLatin1StringView("DATE"), TVariableInforme::Fecha},
        {QLatin1StringView("HORA"), QLatin1StringView("TIME"), TVariableInforme::Hora},
        {QLatin1StringView("REGISTRO"), QLatin1StringView("RECNO"), TVariableInforme::Registro},
        {QLatin1StringView("TITULO"), QLatin1StringView("REPORTTITLE"), TVariableInforme::Titulo},
    };
    for (const TNombres& v : kVariables)
        if (nombre == v.propio || nombre == v.ingles)
            return v.variable;
    return TVariableInforme::Ninguna;
}
} // namespace

bool TContextoInforme::Valor(const QString& nombre, QVariant& valor) const
{
    const auto it = FIndices.constFind(nombre);
    if (it != FIndices.constEnd()) {
        valor = size_t(*it) < Fila.size() ? Fila[size_t(*it)] : QVariant();
        return true;
    }
    switch (VariableInforme(nombre)) {
    case TVariableInforme::Pagina: valor = Pagina; return true;
    case TVariableInforme::Paginas: valor = Paginas; return true;
    case TVariableInforme::Fecha: valor = FDia; return true;
    case TVariableInforme::Hora: valor = FHora; return true;
    case TVariableInforme::Registro: valor = Registro; return true;
    case TVariableInforme::Titulo: valor = Titulo; return true;
    case TVariableInforme::Ninguna: break;
    }
    return false;
}

void TContextoInforme::ComprobarNombres(const TEvaluadorExpresion& expresion) const
{
    QVariant valor;
    for (const QString& nombre : expresion.Nombres()) {
        if (!Valor(nombre, valor))
            throw EExpresionInforme(QStringLiteral("Nombre desconocido %1 en la expresión \"%2\"")
                                        .arg(nombre, expresion.Texto()));
    }
}

bool TContextoInforme::FijaEnLaEjecucion(const TEvaluadorExpresion& expresion) const
{
    for (const QString& nombre : expresion.Nombres()) {
        // A field of the name comes first (see Valor); the page, the page count (0 in the
        // counting pass) and the record change.
        const TVariableInforme v = VariableInforme(nombre);
        const bool fija = v == TVariableInforme::Fecha || v == TVariableInforme::Hora || v == TVariableInforme::Titulo;
        if (!fija || FIndices.contains(nombre))
            return false;
    }
    return true;
}

// ---- elements ----------------------------------------------------------------------------

QString TTextoInforme::Texto(const TContextoInforme& contexto) const
{
    return TextoActual(contexto);
}

namespace
{

// QVariant's own equality of two values of one type, a listing's numbers and texts compared
// without its call: two doubles are equal as doubles, two whole numbers as whole numbers and
// two texts as texts (as QVariant compares them, null or not).
bool MismoValor(const QVariant& a, const QVariant& b)
{
    // The type's interface, read in place (a double's and a text's are Qt's own).
    const QtPrivate::QMetaTypeInterface* tipo = a.data_ptr().typeInterface();
    if (tipo == QMetaType::fromType<double>().iface())
        return *static_cast<const double*>(a.constData()) == *static_cast<const double*>(b.constData());
    if (tipo == QMetaType::fromType<QString>().iface())
        return MismoTexto(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    if (tipo == QMetaType::fromType<int>().iface())
        return *static_cast<const int*>(a.constData()) == *static_cast<const int*>(b.constData());
    return a == b;
}

// Two values of one type: the same interface is the same type, read without a call; two
// interfaces are told apart by their types' ids.
bool MismoTipo(const QVariant& a, const QVariant& b)
{
    return a.data_ptr().typeInterface() == b.data_ptr().typeInterface() ||
           FormatoInforme::Tipo(a) == FormatoInforme::Tipo(b);
}

Q_ALWAYS_INLINE bool MismaFuente(const TFuenteInforme& a, const TFuenteInforme& b)
{
    return a.Tamano == b.Tamano && a.Estilo == b.Estilo && a.Color == b.Color &&
           MismoTexto(a.Nombre, b.Nombre);
}

} // namespace

Q_ALWAYS_INLINE const QString& TTextoInforme::TextoActual(const TContextoInforme& contexto) const
{
    // A band asks for its text for its height and again to draw it: the second answers here,
    // without the call that makes a text.
    const quint64 estado = contexto.Estado();
    if (estado != 0 && FEstado == estado && FUltimoTexto && MismoTexto(FUltimoTexto->Formato, Formato))
        return FUltimoTexto->Texto;
    return TextoNuevo(contexto);
}

Q_NEVER_INLINE const QString& TTextoInforme::TextoNuevo(const TContextoInforme& contexto) const
{
    const quint64 estado = contexto.Estado();
    // A field's value is read in the record, without a copy of it for every cell.
    const QVariant* enSitio = ValorEnSitio(contexto);
    const QString& texto = enSitio ? TextoDe(*enSitio) : TextoDe(Valor(contexto));
    FEstado = ValorDelRegistro() ? estado : 0;
    return texto;
}

const QString* TTextoInforme::TextoGuardado(const QVariant& valor) const
{
    if (FUltimoTexto && MismoTipo(FUltimoTexto->Valor, valor) && MismoValor(FUltimoTexto->Valor, valor) &&
        MismoTexto(FUltimoTexto->Formato, Formato))
        return &FUltimoTexto->Texto;
    return nullptr;
}

TTextoInforme::TUltimoTexto& TTextoInforme::NuevoTexto(const QVariant& valor) const
{
    // Made in the storage of the last one.
    if (!FUltimoTexto)
        FUltimoTexto.emplace();
    TUltimoTexto& u = *FUltimoTexto;
    FormatoInforme::FormatearValorEn(valor, Formato, u.Texto);
    if (!MismoTexto(u.Formato, Formato))
        u.Formato = Formato;
    u.Version = ++FVersiones;
    return u;
}

const QString& TTextoInforme::TextoDe(QVariant&& valor) const
{
    if (const QString* guardado = TextoGuardado(valor))
        return *guardado;
    TUltimoTexto& u = NuevoTexto(valor);
    u.Valor.swap(valor); // the last value goes with the argument
    return u.Texto;
}

const QString& TTextoInforme::TextoDe(const QVariant& valor) const
{
    if (const QString* guardado = TextoGuardado(valor))
        return *guardado;
    TUltimoTexto& u = NuevoTexto(valor);
    FormatoInforme::CopiarValor(u.Valor, valor);
    return u.Texto;
}

namespace
{

double Medida(const QString& texto, const TFuenteInforme& fuente)
{
    return TRenderizadorPagina::AnchoTextoMM(texto, fuente.Nombre, fuente.Tamano, fuente.Estilo);
}

} // namespace

Q_ALWAYS_INLINE const TTextoInforme::TUltimasLineas& TTextoInforme::Lineas() const
{
    // Told by the text's version, not by its characters: a number's text is written again in
    // the same storage, and the lines keep no copy of it. The drawing after the band's height
    // finds them here, without the call that breaks a text.
    if (FUltimasLineas && FUltimasLineas->Version == FUltimoTexto->Version &&
        FUltimasLineas->Ancho == Ancho && MismaFuente(FUltimasLineas->Fuente, Fuente))
        return *FUltimasLineas;
    return LineasNuevas();
}

Q_NEVER_INLINE const TTextoInforme::TUltimasLineas& TTextoInforme::LineasNuevas() const
{
    const QString& texto = FUltimoTexto->Texto;
    const bool igualCaja =
        FUltimasLineas && FUltimasLineas->Ancho == Ancho && MismaFuente(FUltimasLineas->Fuente, Fuente);
    if (igualCaja && FUltimasLineas->Version == FUltimoTexto->Version)
        return *FUltimasLineas;
    if (!FUltimasLineas)
        FUltimasLineas.emplace();
    TUltimasLineas& u = *FUltimasLineas;
    if (!igualCaja) {
        u.Fuente = Fuente;
        u.Ancho = Ancho;
        u.Medida.emplace(Fuente.Nombre, Fuente.Tamano, Fuente.Estilo);
    }
    u.Version = FUltimoTexto->Version;
    u.Medidas.clear();
    // Most values are one short line: tested and measured at once, kept in the storage of
    // the last one.
    const double medida = u.Medida->AnchoLineaMM(texto);
    if (medida >= 0 && medida <= Ancho + 0.01) {
        u.Lineas.clear(); // the text itself (see Linea)
        u.Medidas.push_back(medida);
        return u;
    }
    u.Lineas = PartirLineas(texto, Fuente, Ancho);
    for (const QString& linea : u.Lineas)
        u.Medidas.push_back(u.Medida->AnchoMM(linea));
    return u;
}

TCeldaInforme TTextoInforme::Celda(const TContextoInforme& contexto) const
{
    TCeldaInforme celda;
    celda.X = X;
    celda.Valor = Valor(contexto);
    celda.Texto = TextoDe(celda.Valor);
    return celda;
}

QStringList TTextoInforme::PartirLineas(const QString& texto, const TFuenteInforme& fuente,
                                        double ancho)
{
    const auto medida = [&](const QString& t) { return Medida(t, fuente); };
    const double unaLinea = TMedidaTexto(fuente.Nombre, fuente.Tamano, fuente.Estilo).AnchoLineaMM(texto);
    if (unaLinea >= 0 && unaLinea <= ancho + 0.01)
        return {texto};
    QStringList lineas;
    QString limpio = texto;
    limpio.remove(QLatin1Char('\r'));
    for (const QString& parrafo : limpio.split(QLatin1Char('\n'))) {
        QString linea;
        for (QString palabra : parrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString prueba = linea.isEmpty() ? palabra : linea + QLatin1Char(' ') + palabra;
            if (medida(prueba) <= ancho + 0.01) {
                linea = prueba;
                continue;
            }
            if (!linea.isEmpty())
                lineas << linea;
            // A word wider than the box is broken where it no longer fits.
            while (palabra.size() > 1 && medida(palabra) > ancho + 0.01) {
                int n = palabra.size() - 1;
                while (n > 1 && medida(palabra.left(n)) > ancho + 0.01)
                    --n;
                lineas << palabra.left(n);
                palabra.remove(0, n);
            }
            linea = palabra;
        }
        lineas << linea;
    }
    while (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    return lineas;
}

double TTextoInforme::AltoLinea(const TFuenteInforme& fuente)
{
    return fuente.Tamano * 25.4 / 72.0 * 1.2;
}

double TTextoInforme::AltoNecesario(const TContextoInforme& contexto) const
{
    if (!AjusteLinea || !Estirar)
        return Alto;
    TextoActual(contexto);
    const int lineas = int(Lineas().Medidas.size());
    return qMax(Alto, lineas > 1 ? (lineas - 1) * AltoLinea(Fuente) + Alto : Alto);
}

void TTextoInforme::Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                            TContextoInforme& contexto)
{
    if (AjusteLinea) {
        if (!TextoActual(contexto).isEmpty())
            DibujarLineas(pagina, x0, y0, contexto);
        return;
    }
    QString texto = TextoActual(contexto);
    if (texto.isEmpty())
        return;
    const auto ancho = [&](const QString& t) {
        return TRenderizadorPagina::AnchoTextoMM(t, Fuente.Nombre, Fuente.Tamano, Fuente.Estilo);
    };
    double medida = ancho(texto);
    if (Recortar) {
        while (medida > Ancho + 0.01 && !texto.isEmpty()) {
            // Right-aligned values keep their right end (the units of an amount).
            if (Alineacion == TAlineacion::Derecha)
                texto.remove(0, 1);
            else
                texto.chop(1);
            medida = ancho(texto);
        }
        if (texto.isEmpty())
            return;
    }
    EscribirLinea(pagina, x0, y0 + Y, contexto, texto, medida);
}

Q_ALWAYS_INLINE void TTextoInforme::EscribirLinea(TPaginaVectorial& pagina, double x0, double y,
                                  TContextoInforme& contexto, const QString& texto,
                                  double medida) const
{
    double x = x0 + X;
    if (Alineacion == TAlineacion::Derecha)
        x += Ancho - medida;
    else if (Alineacion == TAlineacion::Centro)
        x += (Ancho - medida) / 2;
    if (!contexto.FuenteActual || !MismaFuente(*contexto.FuenteActual, Fuente)) {
        pagina.CambiarFuente(Fuente.Nombre, Fuente.Tamano, Fuente.Color, Fuente.Estilo);
        contexto.FuenteActual = Fuente;
    }
    pagina.Texto(x, y, texto);
}

Q_ALWAYS_INLINE void TTextoInforme::DibujarLineas(TPaginaVectorial& pagina, double x0, double y0,
                                  TContextoInforme& contexto) const
{
    const TUltimasLineas& partes = Lineas();
    const QString& texto = FUltimoTexto->Texto;
    const int lineas = int(partes.Medidas.size());
    // Most values are one line, at the box's top.
    if (lineas == 1) {
        EscribirLinea(pagina, x0, y0 + Y, contexto, partes.Linea(0, texto), partes.Medidas.front());
        return;
    }
    const double alto = AltoLinea(Fuente);
    // A box that does not grow shows the lines that fit in it (at least the first).
    const int caben = Estirar ? lineas : qMax(1, int(Alto / alto + 1e-9));
    for (int i = 0; i < lineas && i < caben; ++i)
        EscribirLinea(pagina, x0, y0 + Y + i * alto, contexto, partes.Linea(i, texto), partes.Medidas[size_t(i)]);
}

void TCampoInforme::Preparar(const TContextoInforme& contexto)
{
    FIndice = contexto.IndiceCampo(Campo);
    FCampos = contexto.Campos();
    if (FIndice < 0)
        throw EExpresionInforme(QStringLiteral("Campo desconocido en el informe: %1").arg(Campo));
}

QVariant TCampoInforme::Valor(const TContextoInforme& contexto) const
{
    if (FIndice >= 0 && FCampos == contexto.Campos())
        return size_t(FIndice) < contexto.Fila.size() ? contexto.Fila[size_t(FIndice)] : QVariant();
    return contexto.ValorCampo(Campo);
}

void TExpresionInforme::Preparar(const TContextoInforme& contexto)
{
    FValorFijo.reset();
    FEvaluador.emplace(Expresion);
    contexto.ComprobarNombres(*FEvaluador);
    FFija = contexto.FijaEnLaEjecucion(*FEvaluador);
}

QVariant TExpresionInforme::Valor(const TContextoInforme& contexto) const
{
    if (!FEvaluador)
        return QVariant();
    if (const QVariant* fijo = ValorEnSitio(contexto))
        return *fijo;
    return FEvaluador->Evaluar(contexto);
}

const QVariant* TExpresionInforme::ValorEnSitio(const TContextoInforme& contexto) const
{
    if (!FFija || !FEvaluador)
        return nullptr;
    if (!FValorFijo)
        FValorFijo = FEvaluador->Evaluar(contexto);
    return &*FValorFijo;
}

QStringList TExpresionInforme::Nombres() const
{
    return FEvaluador ? FEvaluador->Nombres() : QStringList();
}

namespace
{

// The place in the record of an expression that is a field's name alone, whose value is the
// field's own and is read in place (-1 for any other expression).
int CampoSolo(const TContextoInforme& contexto, const TEvaluadorExpresion& evaluador)
{
    const QStringList& nombres = evaluador.Nombres();
    if (nombres.size() != 1 || evaluador.Texto().trimmed().toUpper() != nombres.front())
        return -1;
    return contexto.IndiceCampo(nombres.front());
}

} // namespace

void TTotalInforme::Preparar(const TContextoInforme& contexto)
{
    if (Funcion == TFuncionTotal::Cuenta && Expresion.trimmed().isEmpty()) {
        FEvaluador.reset();
    } else {
        FEvaluador.emplace(Expresion);
        contexto.ComprobarNombres(*FEvaluador);
    }
    FIndice = FEvaluador ? CampoSolo(contexto, *FEvaluador) : -1;
    FCampos = contexto.Campos();
    Reiniciar();
}

QStringList TTotalInforme::Nombres() const
{
    return FEvaluador ? FEvaluador->Nombres() : QStringList();
}

void TTotalInforme::Reiniciar()
{
    FSuma = 0;
    FCuenta = 0;
    FMinimo = FMaximo = QVariant();
}

// A listing adds up a dozen totals a record: the least and greatest are kept apart, for the
// totals that show them.
Q_ALWAYS_INLINE void TTotalInforme::Anadir(const QVariant& valor)
{
    // A double's interface is Qt's own: most values of a listing are told without a call.
    if (Funcion != TFuncionTotal::Minimo && Funcion != TFuncionTotal::Maximo &&
        valor.data_ptr().typeInterface() == QMetaType::fromType<double>().iface()) {
        FSuma += *static_cast<const double*>(valor.constData()); // what toDouble answers
        return;
    }
    AnadirOtro(valor);
}

Q_NEVER_INLINE void TTotalInforme::AnadirOtro(const QVariant& valor)
{
    const int tipo = valor.data_ptr().typeInterface() == QMetaType::fromType<double>().iface()
                         ? int(QMetaType::Double)
                         : FormatoInforme::Tipo(valor);
    if (tipo == QMetaType::Double)
        FSuma += *static_cast<const double*>(valor.constData()); // what toDouble answers
    else if (tipo == QMetaType::QString || FormatoInforme::EsNumero(valor))
        FSuma += valor.toDouble();
    // Only the least and greatest answer with them: a sum does not keep them for every record.
    if (Funcion == TFuncionTotal::Minimo || Funcion == TFuncionTotal::Maximo)
        AnadirExtremos(valor);
}

Q_ALWAYS_INLINE void TTotalInforme::AcumularRegistro(const TContextoInforme& contexto)
{
    ++FCuenta;
    if (!FEvaluador)
        return;
    // A field's value is read in place, without a copy of it for every record.
    if (FIndice >= 0 && FCampos == contexto.Campos() && size_t(FIndice) < contexto.Fila.size())
        Anadir(contexto.Fila[size_t(FIndice)]);
    else
        Anadir(FEvaluador->Evaluar(contexto));
}

void TTotalInforme::AcumularEn(const std::vector<TTotalInforme*>& totales, const TContextoInforme& contexto)
{
    for (TTotalInforme* total : totales)
        total->AcumularRegistro(contexto);
}

void TTotalInforme::AnadirExtremos(const QVariant& valor)
{
    const bool numero = FormatoInforme::EsNumero(valor);
    const auto menor = [&](const QVariant& a, const QVariant& b) {
        return numero ? a.toDouble() < b.toDouble() : a.toString() < b.toString();
    };
    if (!FMinimo.isValid() || menor(valor, FMinimo))
        FMinimo = valor;
    if (!FMaximo.isValid() || menor(FMaximo, valor))
        FMaximo = valor;
}

QVariant TTotalInforme::Valor(const TContextoInforme&) const
{
    switch (Funcion) {
    case TFuncionTotal::Suma:
        return FSuma;
    case TFuncionTotal::Cuenta:
        return FCuenta;
    case TFuncionTotal::Media:
        return FCuenta == 0 ? 0.0 : FSuma / double(FCuenta);
    case TFuncionTotal::Minimo:
        return FMinimo;
    case TFuncionTotal::Maximo:
        return FMaximo;
    }
    return QVariant();
}

void TFiguraInforme::Dibujar(TPaginaVectorial& pagina, double x0, double y0, TContextoInforme&)
{
    const double x = x0 + X, y = y0 + Y;
    switch (Forma) {
    case TForma::Rectangulo:
        pagina.Rectangulo(x, y, x + Ancho, y + Alto, AnchoPluma, ColorPluma, EstiloPluma,
                          ColorRelleno, EstiloRelleno);
        break;
    case TForma::LineaHorizontal:
        pagina.Linea(x, y + Alto / 2, x + Ancho, y + Alto / 2, AnchoPluma, ColorPluma, EstiloPluma);
        break;
    case TForma::LineaVertical:
        pagina.Linea(x + Ancho / 2, y, x + Ancho / 2, y + Alto, AnchoPluma, ColorPluma,
                     EstiloPluma);
        break;
    }
}

void TImagenInforme::Dibujar(TPaginaVectorial& pagina, double x0, double y0, TContextoInforme&)
{
    if (!Imagen.isNull())
        pagina.Imagen(x0 + X, y0 + Y, x0 + X + Ancho, y0 + Y + Alto, Imagen);
}

void TCodigoBarrasInforme::Preparar(const TContextoInforme& contexto)
{
    FEvaluador.emplace(Expresion);
    contexto.ComprobarNombres(*FEvaluador);
}

QStringList TCodigoBarrasInforme::Nombres() const
{
    return FEvaluador ? FEvaluador->Nombres() : QStringList();
}

void TCodigoBarrasInforme::Dibujar(TPaginaVectorial& pagina, double x0, double y0,
                                   TContextoInforme& contexto)
{
    if (!FEvaluador || !Codificador)
        return;
    const QString texto = FormatoInforme::FormatearValor(FEvaluador->Evaluar(contexto), QString());
    if (texto.isEmpty())
        return;
    const QImage modulos = Codificador(texto);
    if (!modulos.isNull())
        pagina.Barras(x0 + X, y0 + Y, x0 + X + Ancho, y0 + Y + Alto, modulos);
}

// ---- the run -----------------------------------------------------------------------------

namespace
{

// Lays out one pass over the records: fills a page, hands it over, starts the next.
class TEjecucionInforme
{
public:
    TEjecucionInforme(TInforme& informe, TDestinoInforme& destino, TContextoInforme& contexto,
                      const std::vector<TTotalInforme*>& totales)
        : FInforme(informe)
        , FDestino(destino)
        , FContexto(contexto)
        , FTotales(totales)
    {
        for (TBandaInforme* g : informe.Grupos()) {
            FClaves.emplace_back(g->Expresion);
            FCamposClave.push_back(CampoSolo(contexto, FClaves.back()));
        }
        FDetalle = informe.Banda(TTipoBanda::Detalle);
        FPie = informe.Banda(TTipoBanda::PiePagina);
        FFilas = destino.RecibeFilas();
    }

    int Ejecutar(TDataSet* dataSet)
    {
        FDestino.Comenzar(FInforme);
        NuevaPagina();
        if (dataSet)
            RecorrerDataSet(*dataSet);
        if (FHayAnterior) {
            FContexto.Fila = FAnterior;
            FContexto.NuevoEstado();
            ImprimirPies(0);
        }
        ImprimirBanda(FInforme.Banda(TTipoBanda::Resumen));
        CerrarPagina();
        FDestino.Terminar();
        return FContexto.Pagina;
    }

private:
    TInforme& FInforme;
    TDestinoInforme& FDestino;
    TContextoInforme& FContexto;
    const std::vector<TTotalInforme*>& FTotales;
    std::vector<TEvaluadorExpresion> FClaves;
    std::vector<int> FCamposClave; // a key that is a field alone: its place in the record
    std::vector<QVariant> FValoresClave;
    std::vector<QVariant> FClavesNuevas; // the storage the next record's keys are read into
    TBandaInforme* FDetalle = nullptr;
    TBandaInforme* FPie = nullptr;
    std::unique_ptr<TPaginaVectorial> FPagina;
    std::vector<TElementoVectorial> FElementosLibres; // a handed page's, emptied
    double FY = 0, FLimite = 0, FInicioCuerpo = 0;
    int FGruposAbiertos = 0;
    bool FColumnasExportadas = false;
    bool FFilas = true; // whether the destination takes rows of cells
    bool FHayAnterior = false;
    std::vector<QVariant> FAnterior;

    void RecorrerDataSet(TDataSet& dataSet)
    {
        const TBookmark marca = dataSet.GetBookmark();
        dataSet.DisableControls();
        try {
            for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
                Registro(dataSet);
        } catch (...) {
            dataSet.EnableControls();
            throw;
        }
        if (dataSet.BookmarkValid(marca))
            dataSet.GotoBookmark(marca);
        dataSet.EnableControls();
    }

    void Registro(TDataSet& dataSet)
    {
        // The row is read into the storage of the record before the previous one, its values
        // found once for all its fields.
        std::vector<QVariant>& fila = FContexto.Fila;
        const int campos = dataSet.FieldCount();
        fila.resize(size_t(campos));
        const TRecordValues* valores = dataSet.ActiveValues();
        for (int i = 0; i < campos; ++i) {
            const int j = dataSet.Fields(i)->Index();
            if (valores && j >= 0)
                FormatoInforme::CopiarValor(fila[size_t(i)], (*valores)[j]);
            else
                fila[size_t(i)].clear();
        }
        FContexto.NuevoEstado();
        // The outermost group whose key changed: its footers (and those inside it) close with
        // the previous record, its headers open with this one.
        std::vector<QVariant>& claves = FClavesNuevas;
        claves.clear();
        for (size_t i = 0; i < FClaves.size(); ++i) {
            // A group by a field (most are) takes its value without evaluating it.
            const int campo = FCamposClave[i];
            if (campo < 0)
                claves.push_back(FClaves[i].Evaluar(FContexto));
            else
                claves.push_back(size_t(campo) < fila.size() ? fila[size_t(campo)] : QVariant());
        }
        size_t cambio = FHayAnterior ? claves.size() : 0;
        for (size_t i = 0; FHayAnterior && i < claves.size(); ++i) {
            const QVariant& a = claves[i];
            const QVariant& b = FValoresClave[i];
            if (MismoTipo(a, b) ? !MismoValor(a, b) : a != b) {
                cambio = i;
                break;
            }
        }
        if (FHayAnterior && cambio < claves.size()) {
            std::swap(FContexto.Fila, FAnterior);
            FContexto.NuevoEstado();
            ImprimirPies(cambio);
            std::swap(FContexto.Fila, FAnterior);
            FContexto.NuevoEstado();
        }
        std::swap(FValoresClave, claves);
        ImprimirCabeceras(cambio);
        ImprimirDetalle();
        // Nothing reads the record between two records: the previous one takes its place
        // without a copy.
        std::swap(FAnterior, FContexto.Fila);
        FContexto.NuevoEstado();
        FHayAnterior = true;
    }

    void ImprimirPies(size_t desde)
    {
        const std::vector<TBandaInforme*>& grupos = FInforme.Grupos();
        for (size_t i = grupos.size(); i > desde; --i) {
            ImprimirBanda(grupos[i - 1]->Pie);
            FGruposAbiertos = int(i - 1);
        }
    }

    void ImprimirCabeceras(size_t desde)
    {
        const std::vector<TBandaInforme*>& grupos = FInforme.Grupos();
        // A group header keeps the first record of its group on its page.
        const double siguiente = FDetalle ? FDetalle->Alto : 0;
        for (size_t i = desde; i < grupos.size(); ++i) {
            FGruposAbiertos = int(i);
            ImprimirBanda(grupos[i], siguiente);
            FGruposAbiertos = int(i + 1);
        }
    }

    void ImprimirDetalle()
    {
        ++FContexto.Registro;
        if (!FDetalle) {
            TTotalInforme::AcumularEn(FTotales, FContexto);
            return;
        }
        ImprimirBanda(FDetalle, 0, [this] { TTotalInforme::AcumularEn(FTotales, FContexto); });
    }

    bool Decidir(TBandaInforme& banda)
    {
        bool imprimir = banda.Visible;
        if (banda.AntesDeImprimir) {
            banda.AntesDeImprimir(banda, imprimir);
            // It may have changed the band's elements.
            FContexto.NuevoEstado();
        }
        return imprimir;
    }

    void ImprimirBanda(TBandaInforme* banda, double reserva = 0,
                       const std::function<void()>& antesDeColocar = {})
    {
        if (!banda || !Decidir(*banda))
            return;
        const bool vacia = FY <= FInicioCuerpo + 1e-9;
        const double alto = AltoBanda(*banda);
        if ((banda->ForzarNuevaPagina && !vacia) ||
            (FY + alto + reserva > FLimite + 1e-9 && !vacia))
            SaltoDePagina();
        if (antesDeColocar)
            antesDeColocar();
        Colocar(*banda, FY, true);
        FY += alto;
    }

    // The texts and totals of a band, told apart once for the run instead of for every print.
    struct TPartesBanda {
        std::vector<const TTextoInforme*> Textos;
        std::vector<TTotalInforme*> Totales;
    };
    std::unordered_map<const TBandaInforme*, TPartesBanda> FPartes;
    // The band asked last (its height and its placing ask one after the other), without the
    // map's look-up; the map's elements stay where they are.
    const TBandaInforme* FUltimaBanda = nullptr;
    const TPartesBanda* FUltimasPartes = nullptr;

    const TPartesBanda& Partes(const TBandaInforme& banda)
    {
        if (FUltimaBanda == &banda)
            return *FUltimasPartes;
        auto it = FPartes.find(&banda);
        if (it == FPartes.end()) {
            TPartesBanda partes;
            for (const auto& elemento : banda.Elementos()) {
                if (const auto* texto = dynamic_cast<const TTextoInforme*>(elemento.get()))
                    partes.Textos.push_back(texto);
                if (auto* total = dynamic_cast<TTotalInforme*>(elemento.get()))
                    partes.Totales.push_back(total);
            }
            it = FPartes.emplace(&banda, std::move(partes)).first;
        }
        FUltimaBanda = &banda;
        FUltimasPartes = &it->second;
        return it->second;
    }

    // A band grows with the wrapped texts that stretch, for the record being printed.
    double AltoBanda(const TBandaInforme& banda)
    {
        double alto = banda.Alto;
        for (const TTextoInforme* texto : Partes(banda).Textos) {
            if (texto->Visible && texto->AjusteLinea && texto->Estirar)
                alto = qMax(alto, texto->Y + texto->AltoNecesario(FContexto));
        }
        return alto;
    }

    void Colocar(TBandaInforme& banda, double y, bool exportar)
    {
        std::vector<TCeldaInforme> celdas;
        for (const auto& elemento : banda.Elementos()) {
            if (!elemento->Visible)
                continue;
            if (FContexto.Dibujar)
                elemento->Dibujar(*FPagina, FInforme.MargenIzquierdo, y, FContexto);
            if (exportar && FFilas && FContexto.Dibujar && elemento->Exportable())
                celdas.push_back(elemento->Celda(FContexto));
        }
        if (!celdas.empty() && Exportable(banda.Tipo)) {
            std::stable_sort(
                celdas.begin(), celdas.end(),
                [](const TCeldaInforme& a, const TCeldaInforme& b) { return a.X < b.X; });
            FDestino.Fila(banda.Tipo, celdas);
        }
        for (TTotalInforme* total : Partes(banda).Totales) {
            if (total->ReiniciarAlImprimir)
                total->Reiniciar();
        }
    }

    bool Exportable(TTipoBanda tipo)
    {
        if (tipo == TTipoBanda::CabeceraPagina || tipo == TTipoBanda::PiePagina)
            return false;
        if (tipo == TTipoBanda::CabeceraColumnas) {
            if (FColumnasExportadas)
                return false;
            FColumnasExportadas = true;
        }
        return true;
    }

    void NuevaPagina()
    {
        FPagina = std::make_unique<TPaginaVectorial>();
        // In the storage of the page before: a listing's page holds hundreds of steps.
        FPagina->Elementos = std::exchange(FElementosLibres, {});
        FPagina->AnchoMM = FInforme.AnchoPagina;
        FPagina->AltoMM = FInforme.AltoPagina;
        FDestino.AbrirPagina(*FPagina);
        FContexto.PaginaActual = FPagina.get();
        FContexto.FuenteActual.reset();
        ++FContexto.Pagina;
        FY = FInforme.MargenSuperior;
        FLimite = FInforme.AltoPagina - FInforme.MargenInferior - (FPie ? FPie->Alto : 0);
        FInicioCuerpo = FY - 1; // nothing placed yet: the first band always goes here
        // The title goes under the first page's header, above the column headers.
        TBandaInforme* titulo =
            FContexto.Pagina == 1 ? FInforme.Banda(TTipoBanda::Titulo) : nullptr;
        for (TBandaInforme* tipo : {FInforme.Banda(TTipoBanda::CabeceraPagina), titulo,
                                    FInforme.Banda(TTipoBanda::CabeceraColumnas)}) {
            if (tipo && Decidir(*tipo)) {
                Colocar(*tipo, FY, true);
                FY += tipo->Alto;
            }
        }
        // Open groups that ask for it show their header again on the new page.
        const std::vector<TBandaInforme*>& grupos = FInforme.Grupos();
        if (FContexto.Pagina > 1) {
            for (int i = 0; i < FGruposAbiertos && size_t(i) < grupos.size(); ++i) {
                if (grupos[size_t(i)]->RepetirEnPaginaNueva && Decidir(*grupos[size_t(i)])) {
                    Colocar(*grupos[size_t(i)], FY, false);
                    FY += grupos[size_t(i)]->Alto;
                }
            }
        }
        FInicioCuerpo = FY;
    }

    void CerrarPagina()
    {
        if (FPie && Decidir(*FPie))
            Colocar(*FPie, FInforme.AltoPagina - FInforme.MargenInferior - FPie->Alto, false);
        FDestino.Pagina(*FPagina);
        FElementosLibres = std::move(FPagina->Elementos);
        FElementosLibres.clear();
        FPagina.reset();
        FContexto.PaginaActual = nullptr;
    }

    void SaltoDePagina()
    {
        CerrarPagina();
        NuevaPagina();
    }
};

QMultiHash<const TDataSet*, const TInforme*>& Enlaces()
{
    static QMultiHash<const TDataSet*, const TInforme*> enlaces;
    return enlaces;
}

} // namespace

// ---- the report --------------------------------------------------------------------------

TInforme::TInforme() = default;

TInforme::~TInforme()
{
    SetDataSet(nullptr);
}

void TInforme::SetDataSet(TDataSet* dataSet)
{
    if (FDataSet)
        Enlaces().remove(FDataSet, this);
    FDataSet = dataSet;
    if (FDataSet)
        Enlaces().insert(FDataSet, this);
}

bool TInforme::DataSetEnUso(const TDataSet* dataSet)
{
    return Enlaces().contains(dataSet);
}

TBandaInforme& TInforme::AgregarBanda(TTipoBanda tipo, double alto)
{
    FBandas.push_back(std::make_unique<TBandaInforme>(tipo, alto));
    return *FBandas.back();
}

TBandaInforme& TInforme::AgregarGrupo(const QString& expresion, double altoCabecera, double altoPie)
{
    TBandaInforme& cabecera = AgregarBanda(TTipoBanda::CabeceraGrupo, altoCabecera);
    cabecera.Expresion = expresion;
    cabecera.Pie = &AgregarBanda(TTipoBanda::PieGrupo, altoPie);
    FGrupos.push_back(&cabecera);
    return cabecera;
}

TBandaInforme* TInforme::Banda(TTipoBanda tipo) const
{
    for (const auto& banda : FBandas) {
        if (banda->Tipo == tipo)
            return banda.get();
    }
    return nullptr;
}

int TInforme::Generar(TDestinoInforme& destino)
{
    TContextoInforme contexto;
    contexto.DefinirFecha(Fecha.isValid() ? Fecha : QDateTime::currentDateTime());
    contexto.Titulo = Titulo;
    QStringList campos;
    if (FDataSet) {
        for (int i = 0; i < FDataSet->FieldCount(); ++i)
            campos.append(FDataSet->Fields(i)->FieldName());
    }
    contexto.DefinirCampos(campos);

    // Everything is checked before the first page: a wrong expression stops the run whole.
    std::vector<TTotalInforme*> totales;
    bool cuentaPaginas = false;
    for (const auto& banda : FBandas) {
        if (banda->Tipo == TTipoBanda::CabeceraGrupo)
            contexto.ComprobarNombres(TEvaluadorExpresion(banda->Expresion));
        for (const auto& elemento : banda->Elementos()) {
            elemento->Preparar(contexto);
            if (auto* total = dynamic_cast<TTotalInforme*>(elemento.get()))
                totales.push_back(total);
            const QStringList nombres = elemento->Nombres();
            if ((nombres.contains(QLatin1String("PAGINAS")) ||
                 nombres.contains(QLatin1String("PAGECOUNT"))) &&
                !contexto.TieneCampo(QStringLiteral("PAGINAS")))
                cuentaPaginas = true;
        }
    }
    if (cuentaPaginas) {
        TDestinoInforme ninguno;
        TContextoInforme conteo = contexto;
        conteo.Dibujar = false;
        contexto.Paginas = TEjecucionInforme(*this, ninguno, conteo, totales).Ejecutar(FDataSet);
        for (TTotalInforme* total : totales)
            total->Reiniciar();
    }
    FPaginas = TEjecucionInforme(*this, destino, contexto, totales).Ejecutar(FDataSet);
    return FPaginas;
}
