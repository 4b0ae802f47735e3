/*
 * Signs a message with HMAC-SHA512 and hands back upper-case hex.
 */
#include "online/RequestSignature.h"

#include <cryptopp/filters.h>
#include <cryptopp/hex.h>
#include <cryptopp/hmac.h>
#include <cryptopp/sha.h>

std::string hmacSha512Hex(const std::string& key, const std::string& message)
{
    using namespace CryptoPP;
    HMAC<SHA512> mac(reinterpret_cast<const byte*>(key.data()), key.size());
    std::string hex;
    // The source pumps all of message at once; each filter is owned by the one before it and freed
    // with the chain.
    StringSource source(message, true,
                        new HashFilter(mac, new HexEncoder(new StringSink(hex), true /* upper case */)));
    return hex;
}
