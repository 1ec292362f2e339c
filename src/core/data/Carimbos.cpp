/*
 * Makes the stamps for scanned items: local time as text, an id joining product, lot, operator,
 * time and a random number, and the quantities.
 */
#include "core/data/Carimbos.h"

#include <ctime>
#include <random>

std::string Agora(const char* formato)
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[64];
    // A text that does not fit gives n = 0, hence an empty result.
    const std::size_t n = std::strftime(buffer, sizeof buffer, formato, &local);
    return std::string(buffer, n);
}

std::string IdMobileDoItem(const std::string& codprod, const std::string& controle, int codOperador)
{
    // Each thread seeds its own generator once, so threads share no state.
    static thread_local std::mt19937 gerador{std::random_device{}()};
    std::uniform_int_distribution<int> sorteio(0, 9999998);
    return "p" + codprod + "c" + controle + "u" + std::to_string(codOperador) + "dh" + Agora("%y%m%d%H%M%S") + "r" +
           std::to_string(sorteio(gerador));
}

QuantidadesDaLeitura QuantidadesLidas(bool etiqueta, double qtd, double qtdVoa, double fator)
{
    if (etiqueta)
        return {qtd, qtdVoa};
    return {1, fator};
}
